/*
 * Reads back the format, size, level count and sampling values of the texture bound to a target,
 * so that tests can compare them.
 */
#include "tests/support/TextureState.h"

namespace tav
{

TextureState ReadBoundTexture(GLenum target)
{
    TextureState s;
    // Level queries on a cube map need one of its faces, while parameter queries take the target
    // itself.
    const GLenum image = target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X : target;
    glGetTexLevelParameteriv(image, 0, GL_TEXTURE_INTERNAL_FORMAT, &s.internalFormat);
    glGetTexLevelParameteriv(image, 0, GL_TEXTURE_WIDTH, &s.width);
    glGetTexLevelParameteriv(image, 0, GL_TEXTURE_HEIGHT, &s.height);
    GLint immutable = 0;
    glGetTexParameteriv(target, GL_TEXTURE_IMMUTABLE_FORMAT, &immutable);
    if (immutable)
    {
        glGetTexParameteriv(target, GL_TEXTURE_IMMUTABLE_LEVELS, &s.levels);
    }
    else
    {
        GLint width = s.width;
        // Mutable storage has no level count to ask for, so levels are probed until one has width
        // 0, at most up to 16.
        while (width > 0 && s.levels < 16)
            glGetTexLevelParameteriv(image, ++s.levels, GL_TEXTURE_WIDTH, &width);
    }
    ReadSamplingParameters([target](GLenum name, GLint* value) { glGetTexParameteriv(target, name, value); }, s);
    return s;
}

// The getter is passed in, so the same list of parameters can be read from another source than a
// bound texture.
void ReadSamplingParameters(const std::function<void(GLenum, GLint*)>& get, TextureState& state)
{
    get(GL_TEXTURE_WRAP_S, &state.wrapS);
    get(GL_TEXTURE_WRAP_T, &state.wrapT);
    get(GL_TEXTURE_WRAP_R, &state.wrapR);
    get(GL_TEXTURE_MIN_FILTER, &state.minFilter);
    get(GL_TEXTURE_MAG_FILTER, &state.magFilter);
    get(GL_TEXTURE_COMPARE_MODE, &state.compareMode);
    get(GL_TEXTURE_COMPARE_FUNC, &state.compareFunc);
}

} // namespace tav
