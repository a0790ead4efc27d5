/*
 * Stores a point light's colours and falloff, and gives its shadow cameras a fixed projection that
 * does not depend on the light's own values.
 */
#include "scene/PositionalLight.h"

#include "scene/ShadowCamera.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tav
{

PositionalLight::PositionalLight(const glm::vec3& diffuse, const glm::vec3& specular, float linearAttenuation,
                                 float quadraticAttenuation)
    : m_linearAttenuation(linearAttenuation), m_quadraticAttenuation(quadraticAttenuation)
{
    // Assigned in the body because these members belong to Lightsource, and an initialiser list
    // can only name a class's own members.
    m_diffuse = diffuse;
    m_specular = specular;
}

// Spreads one level over all three channels, so 0.5 becomes (0.5, 0.5, 0.5).
PositionalLight::PositionalLight(float diffuse, float specular, float linearAttenuation, float quadraticAttenuation)
    : PositionalLight(glm::vec3(diffuse), glm::vec3(specular), linearAttenuation, quadraticAttenuation)
{
}

void PositionalLight::SetupShadowCamera(ShadowCamera* camera)
{
    // Set by hand, so the camera's perspective parameters stay 0 and UpdateProjection keeps it.
    camera->m_projection = glm::perspective(glm::radians(60.0f), 1.0f, 3.0f, 100.0f);
    camera->m_projectionType = ProjectionType_Manual;
}

} // namespace tav
