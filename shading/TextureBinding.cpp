/*
 * Attaches a texture and its sampler uniform to a unit; both public functions choose the GL name
 * and leave the GL calls to one helper.
 */
#include "shading/TextureBinding.h"

namespace tav
{

namespace
{
void Bind(GLint samplerLocation, GLint unit, GLenum target, GLuint texture)
{
    // Must precede glBindTexture, which acts on the active unit. The unit stays active afterwards.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glUniform1i(samplerLocation, unit);
    glBindTexture(target, texture);
    glBindSampler(static_cast<GLuint>(unit), 0);
}
} // namespace

void BindTextureToUnit(GLint samplerLocation, GLint unit, GLenum target, GLuint texture)
{
    Bind(samplerLocation, unit, target, texture != 0 ? texture : PlaceholderTextures::ForTarget(target));
}

void BindPlaceholderToUnit(GLint samplerLocation, GLint unit, PlaceholderTextures::Kind kind)
{
    // Every kind but the colour cube is bound as a 2D texture.
    const GLenum target = kind == PlaceholderTextures::Kind::ColorCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    Bind(samplerLocation, unit, target, PlaceholderTextures::Get(kind));
}

} // namespace tav
