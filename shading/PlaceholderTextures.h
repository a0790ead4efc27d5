#pragma once

#include <GL/glew.h>

namespace tav
{

/// The textures a draw binds for a sampler it has nothing to give: one 1 x 1 texture of each kind
/// a sampler reads, black and opaque (what an unbound unit reads), the depth ones at the far
/// plane. The driver compiles each program for the texture at every unit it samples, so a unit
/// left as an earlier draw left it would make what is compiled depend on what ran before.
/// Made in the current context at the first request; Release before the context goes.
class PlaceholderTextures
{
public:
    /// What a sampler reads.
    enum class Kind
    {
        Color2D,   ///< sampler2D on a colour texture
        ColorCube, ///< samplerCube
        Depth,     ///< sampler2D on a depth texture (raw depth)
        Shadow,    ///< sampler2DShadow: a depth texture that compares (less or equal)
        Count
    };

    /// The placeholder of that kind (a GL name).
    static GLuint Get(Kind kind);
    /// The placeholder of the colour kind a target reads (2D or cube map).
    static GLuint ForTarget(GLenum target);
    /// Deletes the placeholders (the next request makes them again).
    static void Release();

private:
    static GLuint Make(Kind kind);
    static inline GLuint s_textures[static_cast<int>(Kind::Count)] = {};
};

} // namespace tav
