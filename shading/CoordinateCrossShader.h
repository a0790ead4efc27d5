#pragma once

#include "assets/Shader.h"

#include <glm/glm.hpp>

#include <vector>

namespace tav
{

class Camera;
class GameObject;

/// The editor's axis crosses ("coordinate cross"): one point per object, which the geometry
/// stage draws as its right, up and look axes, over everything (no depth test while drawing).
class CoordinateCrossShader : public Shader
{
public:
    /// One point of the vertex buffer (36 bytes): position (location 0), look direction
    /// (location 10) and up direction (location 11), all world space.
    struct AxisRecord
    {
        glm::vec3 position;
        glm::vec3 look;
        glm::vec3 up;
    };
    /// Records the buffers hold and the most one draw shows.
    static constexpr size_t MAX_RECORDS = 64;

    explicit CoordinateCrossShader(const BuiltProgram& program);
    /// Deletes the buffers, then the program.
    ~CoordinateCrossShader() override;

    void LoadUniformLocations() override;

    /// Appends the object's world position, look and up directions to the list.
    void AddGameObject(GameObject& object);
    /// (Re)creates the vertex array, the 64-record vertex buffer and the index buffer 0..63.
    void CreateBuffers();
    /// Deletes the buffers that exist.
    void DeleteBuffers();
    /// Uploads the records of the list (at most 64) and draws one point per record.
    void Render(Camera& camera);

    /// The axis list; the editor empties and refills it each frame.
    std::vector<AxisRecord> m_axes;

    GLuint GetVertexArray() const { return m_vertexArray; }
    GLuint GetVertexBuffer() const { return m_vertexBuffer; }
    GLuint GetIndexBuffer() const { return m_indexBuffer; }

private:
    /// Copies the records present (never more than the buffer holds) into the vertex buffer.
    void UploadRecords() const;

    GLuint m_vertexArray = 0;
    GLuint m_vertexBuffer = 0;
    GLuint m_indexBuffer = 0;
    GLint m_viewMatrix = -1;
    GLint m_projMatrix = -1;
};

} // namespace tav
