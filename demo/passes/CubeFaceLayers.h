#pragma once

#include <GL/glew.h>

#include <memory>

namespace tav
{

class RenderTexture;

/// A drawing of six cube faces kept aside: colour and depth in six layers of two 2D array
/// textures, behind a layered frame buffer that the capture programs draw into as into the cube
/// target. Copying the layers into a cube target of the same size and colour format moves every
/// face's colour and depth texels from texture to texture of the same format on the GPU, to the
/// bit as they are kept (never through a shader). Owns its GL names.
class CubeFaceLayers
{
public:
    /// Layers of size x size in colorFormat, the cube target's colour format. Null, with an
    /// ERROR, when the frame buffer is incomplete or the driver cannot copy between textures.
    static std::unique_ptr<CubeFaceLayers> Create(int size, GLenum colorFormat);

    ~CubeFaceLayers();
    CubeFaceLayers(const CubeFaceLayers&) = delete;
    CubeFaceLayers& operator=(const CubeFaceLayers&) = delete;

    /// Binds the layers to draw into, with the sRGB write conversion the target's Bind sets,
    /// and clears them to clearColor and the far depth. The viewport is left to the caller.
    void BeginDrawing(const RenderTexture& target) const;

    /// Copies the layers into the faces of target, texel for texel, colour and depth (the
    /// stencil bits of the packed depth with it; nothing reads a capture's). The bindings and the
    /// drawing state are left as they are. False, with nothing copied, when the layers do not
    /// fit target.
    bool CopyInto(const RenderTexture& target) const;

    /// Whether these layers fit target (its size and colour format, and its two textures).
    bool Fits(const RenderTexture& target) const;

private:
    CubeFaceLayers(int size, GLenum colorFormat);

    int m_size;
    GLenum m_colorFormat;
    GLuint m_frameBuffer = 0;
    GLuint m_color = 0;
    GLuint m_depth = 0;
};

} // namespace tav
