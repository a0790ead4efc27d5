#pragma once

#include <glm/glm.hpp>

#include <string>

namespace tav
{

/// "position(x, y, z)" with four decimals.
std::string PositionToString(float x, float y, float z);
/// "rotation" and the 16 elements, one column per line.
std::string RotationToString(const glm::mat4& m);
/// A line of source text declaring a GLM vector with this value.
std::string Vec3ToCode(float x, float y, float z, const char* name);
/// Source text declaring a GLM matrix with this value (column by column, as GLM's constructor takes it).
std::string Mat4ToCode(const glm::mat4& m, const char* name);

} // namespace tav
