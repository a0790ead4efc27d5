/*
 * Builds a quad's GL buffers once and replays them through a vertex array, so a draw needs a
 * single bind. The constructor takes only the corner positions; normals, texture coordinates and
 * indices are the same for every quad. Each object owns its five GL names, moves hand them over,
 * and Release deletes them. The two shared quads sit behind unique pointers that are filled on
 * first request and emptied by ReleaseSharedQuads.
 */
#include "shading/ScreenQuad.h"

#include "assets/VertexAttributes.h"
#include "engine/Diagnostics.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace tav
{

namespace
{
constexpr std::array<float, 12> FULL_SCREEN_CORNERS = {-1.0f, -1.0f, 0.0f, 1.0f,  -1.0f, 0.0f,
                                                       1.0f,  1.0f,  0.0f, -1.0f, 1.0f,  0.0f};
constexpr std::array<float, 12> QUARTER_SCREEN_CORNERS = {0.0f, -1.0f, 0.0f, 1.0f, -1.0f, 0.0f,
                                                          1.0f, 0.0f,  0.0f, 0.0f, 0.0f,  0.0f};
constexpr float NORMALS[12] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f};
// Matched to the corners by position in the array: in the quarter quad, (0, 1) belongs to the
// fourth corner (0, 0), the centre of the viewport.
constexpr float TEX_COORDS[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
// Two counter-clockwise triangles seen from +Z.
constexpr uint16_t INDICES[6] = {0, 1, 2, 0, 2, 3};

// Holds a pointer rather than a quad so that the GL objects can be deleted on request, while the
// context is current, instead of at program exit.
std::unique_ptr<ScreenQuad>& SharedFullScreenQuad()
{
    static std::unique_ptr<ScreenQuad> quad;
    return quad;
}

std::unique_ptr<ScreenQuad>& SharedQuarterScreenQuad()
{
    static std::unique_ptr<ScreenQuad> quad;
    return quad;
}

// Needs the quad's vertex array bound: glVertexAttribPointer records there the buffer currently
// bound to GL_ARRAY_BUFFER. Stride 0 means tightly packed, so three components step 12 bytes per
// vertex and two step 8; the null pointer is offset 0 in the buffer.
GLuint MakeAttributeBuffer(const float* data, GLsizeiptr bytes, GLuint location, GLint components)
{
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, bytes, data, GL_STATIC_DRAW);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(location);
    return buffer;
}
} // namespace

ScreenQuad::ScreenQuad(const std::array<float, 12>& corners)
{
    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);
    CheckGLError("ScreenQuad vertex array");

    m_positionBuffer = MakeAttributeBuffer(corners.data(), sizeof(float) * 12, VertexAttrib_Position, 3);
    CheckGLError("ScreenQuad position buffer");

    m_normalBuffer = MakeAttributeBuffer(NORMALS, sizeof(NORMALS), VertexAttrib_Normal, 3);
    CheckGLError("ScreenQuad normal and texture-coordinate buffers");

    m_texCoordBuffer = MakeAttributeBuffer(TEX_COORDS, sizeof(TEX_COORDS), VertexAttrib_TexCoord, 2);
    CheckGLError("ScreenQuad normal and texture-coordinate buffers");

    // The element binding is recorded in the vertex array.
    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(INDICES), INDICES, GL_STATIC_DRAW);
    CheckGLError("ScreenQuad index buffer");

    // The vertex array is unbound first, so later element-buffer binds cannot change this quad.
    // The GL_ARRAY_BUFFER binding is not part of it, so clearing that leaves the attributes on
    // their buffers.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

ScreenQuad::~ScreenQuad()
{
    Release();
}

// Each name is swapped for 0 in the source, whose destructor then finds nothing to delete; every
// GL object keeps exactly one owner.
ScreenQuad::ScreenQuad(ScreenQuad&& other) noexcept
    : m_vertexArray(std::exchange(other.m_vertexArray, 0)), m_positionBuffer(std::exchange(other.m_positionBuffer, 0)),
      m_indexBuffer(std::exchange(other.m_indexBuffer, 0)), m_texCoordBuffer(std::exchange(other.m_texCoordBuffer, 0)),
      m_normalBuffer(std::exchange(other.m_normalBuffer, 0))
{
}

ScreenQuad& ScreenQuad::operator=(ScreenQuad&& other) noexcept
{
    // Without this test a self-move would delete the quad's own objects in Release.
    if (this != &other)
    {
        Release();
        m_vertexArray = std::exchange(other.m_vertexArray, 0);
        m_positionBuffer = std::exchange(other.m_positionBuffer, 0);
        m_indexBuffer = std::exchange(other.m_indexBuffer, 0);
        m_texCoordBuffer = std::exchange(other.m_texCoordBuffer, 0);
        m_normalBuffer = std::exchange(other.m_normalBuffer, 0);
    }
    return *this;
}

// The reference holds until ReleaseSharedQuads destroys the quad, so callers fetch it again rather
// than keep it.
ScreenQuad& ScreenQuad::GetFullScreenQuad()
{
    std::unique_ptr<ScreenQuad>& quad = SharedFullScreenQuad();
    if (!quad)
        quad = std::make_unique<ScreenQuad>(FULL_SCREEN_CORNERS);
    return *quad;
}

ScreenQuad& ScreenQuad::GetQuarterScreenQuad()
{
    std::unique_ptr<ScreenQuad>& quad = SharedQuarterScreenQuad();
    if (!quad)
        quad = std::make_unique<ScreenQuad>(QUARTER_SCREEN_CORNERS);
    return *quad;
}

void ScreenQuad::ReleaseSharedQuads()
{
    SharedFullScreenQuad().reset();
    SharedQuarterScreenQuad().reset();
}

void ScreenQuad::Draw() const
{
    glBindVertexArray(m_vertexArray);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
}

// Names are zeroed once deleted, so a second call does nothing; the destructor and move assignment
// both rely on this.
void ScreenQuad::Release()
{
    GLuint* buffers[] = {&m_indexBuffer, &m_texCoordBuffer, &m_normalBuffer, &m_positionBuffer};
    for (GLuint* buffer : buffers)
    {
        if (*buffer != 0)
        {
            glDeleteBuffers(1, buffer);
            *buffer = 0;
        }
    }
    if (m_vertexArray != 0)
    {
        glDeleteVertexArrays(1, &m_vertexArray);
        m_vertexArray = 0;
    }
}

} // namespace tav
