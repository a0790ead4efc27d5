#pragma once

#include <GL/glew.h>

#include <memory>

namespace tav
{

class CubeMapCreatorShader;
class RenderTexture;

/// A drawing of six cube faces kept aside: colour and depth in six layers of two 2D array
/// textures, behind a layered frame buffer that the capture programs draw into as into the cube
/// target. Copying the layers into a cube target of the same size and colour format writes every
/// face's colour bytes and depth values as they are, on the GPU. Owns its GL names.
class CubeFaceLayers
{
public:
    /// Layers of size x size in colorFormat, the cube target's colour format. Null, with an
    /// ERROR, when the frame buffer is incomplete or the driver cannot read sRGB texels without
    /// decoding them.
    static std::unique_ptr<CubeFaceLayers> Create(int size, GLenum colorFormat);

    ~CubeFaceLayers();
    CubeFaceLayers(const CubeFaceLayers&) = delete;
    CubeFaceLayers& operator=(const CubeFaceLayers&) = delete;

    /// Binds the layers to draw into, with the sRGB write conversion the target's Bind sets,
    /// and clears them to clearColor and the far depth. The viewport is left to the caller.
    void BeginDrawing(const RenderTexture& target) const;

    /// Copies the layers into the faces of target, bound with its viewport set, through the
    /// program's face-copy form. Leaves the target bound and the state as it was. False, with
    /// nothing drawn, when that form could not be built.
    bool CopyInto(const RenderTexture& target, CubeMapCreatorShader& program) const;

    /// Whether these layers fit target (its size and colour format).
    bool Fits(const RenderTexture& target) const;

private:
    CubeFaceLayers(int size, GLenum colorFormat);

    int m_size;
    GLenum m_colorFormat;
    GLuint m_frameBuffer = 0;
    GLuint m_color = 0;
    GLuint m_depth = 0;
    /// The copy reads no vertex attributes, but a core context draws only with a vertex array.
    GLuint m_vertexArray = 0;
};

} // namespace tav
