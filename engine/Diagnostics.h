#pragma once

#include <glm/glm.hpp>

namespace tav
{

/// Drains pending GL errors, logging each as "GL-Error in %s glError(0x%x)".
void CheckGLError(const char* label);

/// The constant identity matrix the passes and tools read.
extern const glm::mat4 IDENTITY_MATRIX;
/// Two constants, both 1, read by the debug texture views.
extern const float ONE_FLOAT;
extern const float ONE_FLOAT_2;

} // namespace tav
