#include "scene/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tav
{

void Camera::SetPerspectiveProjection(float fovY, float aspect, float zNear, float zFar)
{
    m_fovY = fovY;
    m_aspect = aspect;
    m_zNear = zNear;
    m_zFar = zFar;
    m_projectionType = ProjectionType_Perspective;
    UpdateProjection();
}

void Camera::SetOrthogonalProjection(float left, float right, float top, float bottom, float zNear, float zFar)
{
    m_left = left;
    m_right = right;
    m_top = top;
    m_bottom = bottom;
    m_zNear = zNear;
    m_zFar = zFar;
    m_projectionType = ProjectionType_Orthographic;
    UpdateProjection();
}

void Camera::UpdateProjection()
{
    switch (m_projectionType)
    {
    case ProjectionType_Perspective:
        m_projection = glm::perspective(glm::radians(m_fovY), m_aspect, m_zNear, m_zFar);
        break;
    case ProjectionType_Orthographic:
        m_projection = glm::ortho(m_left, m_right, m_bottom, m_top, m_zNear, m_zFar);
        break;
    default: break;
    }
}

glm::vec2 Camera::GetDepthRange() const
{
    if (m_projectionType == ProjectionType_Perspective || m_projectionType == ProjectionType_Orthographic)
        return glm::vec2(m_zNear, m_zFar);
    // A projection set by hand: read the planes back from its depth row (GLM indexes
    // [column][row]). Perspective: m22 = -(f + n) / (f - n), m32 = -2 f n / (f - n); orthographic:
    // m22 = -2 / (f - n), m32 = -(f + n) / (f - n).
    const float m22 = m_projection[2][2];
    const float m32 = m_projection[3][2];
    if (m_projection[2][3] != 0.0f)
        return glm::vec2(m32 / (m22 - 1.0f), m32 / (m22 + 1.0f));
    return glm::vec2((m32 + 1.0f) / m22, (m32 - 1.0f) / m22);
}

glm::mat4 Camera::GetViewMatrix()
{
    glm::vec3 eye = GetWorldPosition();
    return glm::lookAt(eye, eye + GetLookDirection(), GetUpDirection());
}

} // namespace tav
