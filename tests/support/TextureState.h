#pragma once

#include <GL/glew.h>

#include <functional>

namespace tav
{

/// What a sampler reading a texture is given: its internal format, size and levels (level 0 of
/// +X for a cube map) and the texture's own sampling parameters.
struct TextureState
{
    GLint internalFormat = 0;
    GLint width = 0;
    GLint height = 0;
    GLint levels = 0; ///< immutable levels, or the levels that hold an image
    GLint wrapS = 0;
    GLint wrapT = 0;
    GLint wrapR = 0;
    GLint minFilter = 0;
    GLint magFilter = 0;
    GLint compareMode = 0;
    GLint compareFunc = 0;
};

/// The state of the texture bound to target on the active unit.
TextureState ReadBoundTexture(GLenum target);

/// Reads the sampling parameters (wrap, filters, compare) into state, each through get(name,
/// value): glGetTexParameteriv of a target or glGetSamplerParameteriv of a sampler object.
void ReadSamplingParameters(const std::function<void(GLenum, GLint*)>& get, TextureState& state);

} // namespace tav
