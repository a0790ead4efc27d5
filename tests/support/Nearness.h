#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tav
{

/// Expects each component of actual within tolerance of expected.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const std::string& what);

/// The mean absolute difference of two pictures' bytes (over the first one's size; bytes the
/// second lacks count as nothing).
double MeanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

} // namespace tav
