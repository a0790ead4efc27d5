#pragma once

#include <GL/glew.h>

#include <array>

namespace tav
{

/// A four-vertex, two-triangle quad in GPU buffers (positions, texture coordinates, normals, 16-bit
/// indices). Two shared quads serve every pass that works on whole images: the full-screen one
/// (-1..1 in x and y) and the lower-right quarter (x 0..1, y -1..0), each built on first request.
class ScreenQuad
{
public:
    /// Four corner positions, x y z each, in the order lower-left, lower-right, upper-right,
    /// upper-left (texture coordinates (0,0), (1,0), (1,1), (0,1)).
    explicit ScreenQuad(const std::array<float, 12>& corners);
    ~ScreenQuad();

    ScreenQuad(const ScreenQuad&) = delete;
    ScreenQuad& operator=(const ScreenQuad&) = delete;
    ScreenQuad(ScreenQuad&& other) noexcept;
    ScreenQuad& operator=(ScreenQuad&& other) noexcept;

    /// The shared quad covering the viewport with an identity matrix.
    static ScreenQuad& GetFullScreenQuad();
    /// The shared quad covering the lower-right quarter; placed by a matrix of its user.
    static ScreenQuad& GetQuarterScreenQuad();
    /// Deletes the GPU objects of the shared quads that exist. Called while the context is still
    /// current, after the resource maps are cleared; a later request would build a quad afresh.
    static void ReleaseSharedQuads();

    /// Binds the vertex array, draws the six indices and binds vertex array 0 again.
    void Draw() const;

    GLuint GetVertexArray() const { return m_vertexArray; }

private:
    /// Deletes the index, texture-coordinate, normal and position buffers, then the vertex array.
    void Release();

    GLuint m_vertexArray = 0;
    GLuint m_positionBuffer = 0;
    GLuint m_indexBuffer = 0;
    GLuint m_texCoordBuffer = 0;
    GLuint m_normalBuffer = 0;
};

} // namespace tav
