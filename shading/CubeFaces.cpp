#include "shading/CubeFaces.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tav
{

CubeFaces::CubeFaces()
    : m_lookDirections{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}},
      // The GL cube-map face orientation: images are addressed top-down, hence -Y up on the
      // side faces.
      m_upVectors{{0, -1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 0}}
{
    for (glm::mat4& matrix : m_faceMatrices)
        matrix = glm::mat4(1.0f);
}

void CubeFaces::Update(const glm::vec3& centre)
{
    const glm::mat4 projection = glm::perspective(glm::radians(90.0f), 1.0f, NEAR_PLANE, FAR_PLANE);
    for (int face = 0; face < 6; ++face)
        m_faceMatrices[face] = projection * glm::lookAt(centre, centre + m_lookDirections[face], m_upVectors[face]);
}

} // namespace tav
