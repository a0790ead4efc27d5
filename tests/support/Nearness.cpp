/*
 * Compares two vectors one axis at a time with non-fatal checks, so a failure shows which axes are
 * off.
 */
#include "tests/support/Nearness.h"

#include <gtest/gtest.h>

namespace tav
{

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

} // namespace tav
