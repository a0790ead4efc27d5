/*
 * Sets up a grey light along a direction and gives its shadow camera a fixed box, whatever the
 * scene's size.
 */
#include "scene/DirectionalLight.h"

#include "scene/ShadowCamera.h"

namespace tav
{

DirectionalLight::DirectionalLight(float diffuse, float specular, const glm::vec3& direction)
{
    m_diffuse = glm::vec3(diffuse);
    m_specular = glm::vec3(specular);
    LookAlong(direction);
}

void DirectionalLight::SetupShadowCamera(ShadowCamera* camera)
{
    // Top comes before bottom here, unlike in glm::ortho.
    camera->SetOrthogonalProjection(-30.0f, 30.0f, 15.0f, -15.0f, 5.0f, 200.0f);
}

} // namespace tav
