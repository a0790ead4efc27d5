#include "shading/TextureBinding.h"

namespace tav
{

void BindTextureToUnit(GLint samplerLocation, GLint unit, GLenum target, GLuint texture)
{
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glUniform1i(samplerLocation, unit);
    glBindTexture(target, texture);
}

} // namespace tav
