/*
 * Adds a cone to the positional light and fits the shadow projection to that cone instead of using
 * the fixed one.
 */
#include "scene/Spotlight.h"

#include "scene/ShadowCamera.h"

#include <cmath>

namespace tav
{

Spotlight::Spotlight(float diffuse, float specular, float linearAttenuation, float quadraticAttenuation,
                     float cosCutoff, float cosCutoffWidth)
    : PositionalLight(diffuse, specular, linearAttenuation, quadraticAttenuation), m_cosCutoff(cosCutoff),
      m_cosCutoffWidth(cosCutoffWidth)
{
}

// A cosine of 0.866 is a half angle of about 30 degrees and gives about 69. The half angle must
// stay below about 78 degrees, because a perspective needs a field of view under 180.
float Spotlight::ShadowFieldOfView(float cosCutoff)
{
    // 2.3 half angles rather than 2: the shadow frustum is a little wider than the cone.
    return glm::degrees(std::acos(cosCutoff)) * 2.3f;
}

void Spotlight::SetupShadowCamera(ShadowCamera* camera)
{
    camera->m_projectionType = ProjectionType_Perspective;
    camera->m_aspect = 1.0f;
    camera->m_zNear = 3.0f;
    camera->m_zFar = 100.0f;
    camera->m_fovY = ShadowFieldOfView(m_cosCutoff);
    // Comes last, since the projection is derived from the parameters set above.
    camera->UpdateProjection();
}

} // namespace tav
