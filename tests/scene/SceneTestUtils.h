/*
 * Compares glm matrices and vectors within a tolerance and returns a gtest AssertionResult, so a
 * failing EXPECT_TRUE prints the values that differ.
 */
#pragma once

#include <glm/glm.hpp>
#include <gtest/gtest.h>

namespace tav::test
{

/// Element-wise comparison of two matrices within a tolerance.
inline ::testing::AssertionResult MatNear(const glm::mat4& a, const glm::mat4& b, float eps = 1e-5f)
{
    // glm stores columns first, so a[c][r] is column c, row r. The first element that differs ends
    // the comparison, and a difference of exactly eps still passes.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > eps)
                return ::testing::AssertionFailure()
                       << "column " << c << " row " << r << ": " << a[c][r] << " vs " << b[c][r];
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult VecNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-5f)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > eps)
            return ::testing::AssertionFailure()
                   << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
    return ::testing::AssertionSuccess();
}

} // namespace tav::test
