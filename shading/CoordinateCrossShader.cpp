/*
 * Collects one record per object and draws each as a single GL point. AddGameObject appends to
 * m_axes, and Render creates the buffers on first use or refreshes them, then draws at most the
 * first 64 records. The list is not cleared here, so whoever fills it must empty it between frames
 * or the crosses pile up.
 */
#include "shading/CoordinateCrossShader.h"

#include "assets/VertexAttributes.h"
#include "scene/Camera.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tav
{

// Three vec3 of three 4-byte floats make 3 * 3 * 4 = 36. A glm setup with padded vec3 types stops
// the build here.
static_assert(sizeof(CoordinateCrossShader::AxisRecord) == 36, "an axis record is 36 bytes");

namespace
{
// 64 records of 36 bytes: 2304 bytes.
constexpr GLsizeiptr BUFFER_BYTES = CoordinateCrossShader::MAX_RECORDS * sizeof(CoordinateCrossShader::AxisRecord);
}

CoordinateCrossShader::CoordinateCrossShader(const BuiltProgram& program) : Shader(program)
{
    // Room for a full draw, so the first 64 records cause no reallocation. The list may grow
    // further, but the surplus is not drawn.
    m_axes.reserve(MAX_RECORDS);
    Bind();
    CoordinateCrossShader::LoadUniformLocations();
    Unbind();
}

CoordinateCrossShader::~CoordinateCrossShader()
{
    // Makes GL calls if buffers exist, so the context must still be current.
    DeleteBuffers();
}

void CoordinateCrossShader::LoadUniformLocations()
{
    m_viewMatrix = GetUniformLocation("viewMatrix");
    m_projMatrix = GetUniformLocation("projMatrix");
}

void CoordinateCrossShader::AddGameObject(GameObject& object)
{
    const glm::vec3 position(object.GetTransform()[3]);
    m_axes.push_back({position, object.GetLookDirection(), object.GetUpDirection()});
}

// Resetting each name to 0 makes a second call do nothing and makes the next Render build the
// buffers again.
void CoordinateCrossShader::DeleteBuffers()
{
    if (m_indexBuffer != 0)
    {
        glDeleteBuffers(1, &m_indexBuffer);
        m_indexBuffer = 0;
    }
    if (m_vertexBuffer != 0)
    {
        glDeleteBuffers(1, &m_vertexBuffer);
        m_vertexBuffer = 0;
    }
    if (m_vertexArray != 0)
    {
        glDeleteVertexArrays(1, &m_vertexArray);
        m_vertexArray = 0;
    }
}

void CoordinateCrossShader::CreateBuffers()
{
    // Frees earlier buffers first, so calling this again does not leak them.
    DeleteBuffers();
    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);

    glGenBuffers(1, &m_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
    // Allocates full capacity without data, because the later glBufferSubData calls cannot enlarge
    // the buffer.
    glBufferData(GL_ARRAY_BUFFER, BUFFER_BYTES, nullptr, GL_DYNAMIC_DRAW);
    UploadRecords();

    uint16_t indices[MAX_RECORDS];
    for (size_t i = 0; i < MAX_RECORDS; ++i)
        indices[i] = static_cast<uint16_t>(i);
    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);

    const GLsizei stride = sizeof(AxisRecord);
    // Each attribute pointer captures the buffer bound to GL_ARRAY_BUFFER at this moment, so the
    // vertex buffer must still be bound. The offsets are 0, 12 and 24.
    glVertexAttribPointer(VertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(AxisRecord, position)));
    glVertexAttribPointer(VertexAttrib_Param0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(AxisRecord, look)));
    glVertexAttribPointer(VertexAttrib_Param1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(AxisRecord, up)));
    glEnableVertexAttribArray(VertexAttrib_Position);
    glEnableVertexAttribArray(VertexAttrib_Param0);
    glEnableVertexAttribArray(VertexAttrib_Param1);

    // The vertex array is unbound first because it remembers its element buffer; unbinding that
    // buffer earlier would detach the indices from it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// Writes to whatever is bound to GL_ARRAY_BUFFER, so the caller binds the vertex buffer first.
// Five records copy 180 bytes; seventy are cut to 64, or 2304 bytes.
void CoordinateCrossShader::UploadRecords() const
{
    // Only the records present are copied: reading a full 64-record block from a shorter list
    // would run past its storage.
    const size_t count = std::min(m_axes.size(), MAX_RECORDS);
    if (count > 0)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(AxisRecord)), m_axes.data());
}

void CoordinateCrossShader::Render(Camera& camera)
{
    if (m_vertexArray != 0 && m_vertexBuffer != 0 && m_indexBuffer != 0)
    {
        // The array buffer binding is not part of the vertex array, so it is set explicitly. The
        // other branch needs no upload of its own, since CreateBuffers does one.
        glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
        UploadRecords();
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    else
    {
        CreateBuffers();
    }
    glDisable(GL_DEPTH_TEST);
    const glm::mat4 view = camera.GetViewMatrix();
    glUniformMatrix4fv(m_viewMatrix, 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(m_projMatrix, 1, GL_FALSE, glm::value_ptr(camera.GetProjectionMatrix()));
    glBindVertexArray(m_vertexArray);
    // The same limit as the upload, so no index goes beyond 63; an empty list gives 0 and draws
    // nothing.
    const GLsizei count = static_cast<GLsizei>(std::min(m_axes.size(), MAX_RECORDS));
    glDrawElements(GL_POINTS, count, GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    // Depth testing is on after this call, whatever it was before.
    glEnable(GL_DEPTH_TEST);
}

} // namespace tav
