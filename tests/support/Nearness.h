#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tav
{

/// Expects each component of actual within tolerance of expected.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance, const std::string& what);

} // namespace tav
