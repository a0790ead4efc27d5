#pragma once

#include <GL/glew.h>

namespace tav
{

/// Makes the unit active, points the sampler uniform at it and binds the texture (a GL name, 0
/// for none) to the target there. Needs the program bound.
void BindTextureToUnit(GLint samplerLocation, GLint unit, GLenum target, GLuint texture);

} // namespace tav
