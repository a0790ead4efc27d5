#pragma once

#include "shading/PlaceholderTextures.h"

#include <GL/glew.h>

namespace tav
{

/// Makes the unit active, points the sampler uniform at it and binds the texture (a GL name; 0
/// binds the colour placeholder of the target) to the target there, with no sampler object: the
/// draw reads the texture with the texture's own parameters, whatever an earlier draw left on the
/// unit. Needs the program bound.
void BindTextureToUnit(GLint samplerLocation, GLint unit, GLenum target, GLuint texture);
/// The same with the placeholder of a kind, for a sampler the draw has nothing to give.
void BindPlaceholderToUnit(GLint samplerLocation, GLint unit, PlaceholderTextures::Kind kind);

} // namespace tav
