#pragma once

#include <glm/glm.hpp>

namespace tav
{

/// The six faces of a cube target (+X, −X, +Y, −Y, +Z, −Z) with the GL cube-map up vectors, and
/// the face matrices for a centre: projection (90°, aspect 1, near 0.3, far 100) × lookAt.
class CubeFaces
{
public:
    static constexpr float NEAR_PLANE = 0.3f;
    static constexpr float FAR_PLANE = 100.0f;

    CubeFaces();

    /// Recomputes the six face matrices for the centre.
    void Update(const glm::vec3& centre);

    const glm::mat4& GetFaceMatrix(int face) const { return m_faceMatrices[face]; }
    const glm::mat4* GetFaceMatrices() const { return m_faceMatrices; }
    const glm::vec3& GetLookDirection(int face) const { return m_lookDirections[face]; }
    const glm::vec3& GetUpVector(int face) const { return m_upVectors[face]; }

private:
    glm::vec3 m_lookDirections[6];
    glm::vec3 m_upVectors[6];
    glm::mat4 m_faceMatrices[6];
};

} // namespace tav
