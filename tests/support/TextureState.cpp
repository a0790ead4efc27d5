#include "tests/support/TextureState.h"

namespace tav
{

TextureState ReadBoundTexture(GLenum target)
{
    TextureState s;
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
        while (width > 0 && s.levels < 16)
            glGetTexLevelParameteriv(image, ++s.levels, GL_TEXTURE_WIDTH, &width);
    }
    glGetTexParameteriv(target, GL_TEXTURE_WRAP_S, &s.wrapS);
    glGetTexParameteriv(target, GL_TEXTURE_WRAP_T, &s.wrapT);
    glGetTexParameteriv(target, GL_TEXTURE_WRAP_R, &s.wrapR);
    glGetTexParameteriv(target, GL_TEXTURE_MIN_FILTER, &s.minFilter);
    glGetTexParameteriv(target, GL_TEXTURE_MAG_FILTER, &s.magFilter);
    glGetTexParameteriv(target, GL_TEXTURE_COMPARE_MODE, &s.compareMode);
    glGetTexParameteriv(target, GL_TEXTURE_COMPARE_FUNC, &s.compareFunc);
    return s;
}

} // namespace tav
