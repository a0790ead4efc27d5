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

glm::mat4 Camera::GetViewMatrix()
{
    glm::vec3 eye = GetWorldPosition();
    return glm::lookAt(eye, eye + GetLookDirection(), GetUpDirection());
}

} // namespace tav
