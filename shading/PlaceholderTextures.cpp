/*
 * Keeps up to four 1 x 1 textures in one static array indexed by kind, where a name of 0 means not
 * made yet. Get fills an entry through Make at its first request and afterwards only reads it;
 * ForTarget goes through Get for one of the two colour kinds. Release zeroes the entries, so a
 * later Get builds them again.
 */
#include "shading/PlaceholderTextures.h"

namespace tav
{

namespace
{
/// Texel of the colour placeholders: what sampling a unit without a texture gives.
const GLubyte BLACK[4] = {0, 0, 0, 255};
/// Texel of the depth placeholders: the far plane, so a comparison finds nothing in front.
const GLuint FAR_DEPTH = 0xFFFFFF00u;
} // namespace

GLuint PlaceholderTextures::Get(Kind kind)
{
    GLuint& texture = s_textures[static_cast<int>(kind)];
    if (texture == 0)
        texture = Make(kind);
    return texture;
}

GLuint PlaceholderTextures::ForTarget(GLenum target)
{
    return Get(target == GL_TEXTURE_CUBE_MAP ? Kind::ColorCube : Kind::Color2D);
}

GLuint PlaceholderTextures::Make(Kind kind)
{
    const GLenum target = kind == Kind::ColorCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    // Get can be called while a draw is binding its textures, so the name bound to this target on
    // the active unit is saved here and bound again at the end.
    GLint previous = 0;
    glGetIntegerv(target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_BINDING_CUBE_MAP : GL_TEXTURE_BINDING_2D, &previous);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(target, texture);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    switch (kind)
    {
    case Kind::ColorCube:
        glTexStorage2D(target, 1, GL_RGBA8, 1, 1);
        for (GLenum face = 0; face < 6; ++face)
            glTexSubImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, BLACK);
        break;
    case Kind::Depth:
    case Kind::Shadow:
        // The format of the shadow maps the depth samplers read otherwise.
        glTexStorage2D(target, 1, GL_DEPTH24_STENCIL8, 1, 1);
        // The upper 24 bits are depth and the low 8 stencil: 0xFFFFFF00 gives depth 0xFFFFFF,
        // which reads as 1.0, and stencil 0.
        glTexSubImage2D(target, 0, 0, 0, 1, 1, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, &FAR_DEPTH);
        if (kind == Kind::Shadow)
        {
            glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            // A reference depth of 0.7 passes, since 0.7 <= 1.0, and the comparison yields 1.
            glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        }
        break;
    default:
        glTexStorage2D(target, 1, GL_RGBA8, 1, 1);
        glTexSubImage2D(target, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, BLACK);
        break;
    }
    glBindTexture(target, static_cast<GLuint>(previous));
    return texture;
}

void PlaceholderTextures::Release()
{
    for (GLuint& texture : s_textures)
    {
        if (texture != 0)
            glDeleteTextures(1, &texture);
        texture = 0;
    }
}

} // namespace tav
