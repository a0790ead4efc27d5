#pragma once

#include "scene/GameObject.h"

namespace tav
{

/// How Camera::UpdateProjection rebuilds the projection.
enum ProjectionType
{
    ProjectionType_Manual = 0, ///< the matrix is set by hand and left alone
    ProjectionType_Perspective = 1,
    ProjectionType_Orthographic = 2
};

/// A game object with a perspective or orthographic projection; it looks along its -Z axis.
class Camera : public GameObject
{
public:
    Camera() = default;

    GameObjectType GetType() const override { return GameObjectType_Camera; }

    /// fovY in degrees; stores the values and rebuilds the projection.
    void SetPerspectiveProjection(float fovY, float aspect, float zNear, float zFar);
    void SetOrthogonalProjection(float left, float right, float top, float bottom, float zNear, float zFar);
    /// Rebuilds m_projection from the stored parameters; a manual projection stays untouched.
    void UpdateProjection();
    /// lookAt from the world position along the look direction with the up direction.
    glm::mat4 GetViewMatrix();
    const glm::mat4& GetProjectionMatrix() const { return m_projection; }
    /// Near and far plane of the projection: the stored ones, or for a projection set by hand
    /// those its matrix was made with.
    glm::vec2 GetDepthRange() const;

    // The parameters are public: scenes and the editor change single values and then call
    // UpdateProjection.
    glm::mat4 m_projection{1.0f};
    int32_t m_projectionType = ProjectionType_Manual;
    float m_zNear = 0.0f;
    float m_zFar = 0.0f;
    float m_fovY = 0.0f; ///< degrees
    float m_aspect = 0.0f;
    float m_left = 0.0f;
    float m_right = 0.0f;
    float m_top = 0.0f;
    float m_bottom = 0.0f;
};

} // namespace tav
