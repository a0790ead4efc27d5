#include "shading/ParticleLighting.h"

#include "assets/Material.h"
#include "scene/LightData.h"

#include <glm/gtc/type_ptr.hpp>

namespace tav
{

void LoadParticleLightLocations(LightUniforms& uniforms, const LightUniforms::LookUp& lookUp)
{
    uniforms.m_numDirLights = lookUp("numDirLights");
    uniforms.m_dirLightDiffuseColor = lookUp("dirLightDiffuseColor");
    uniforms.m_numPosLights = lookUp("numPosLights");
    uniforms.m_posLightPosition = lookUp("posLightPosition");
    uniforms.m_posLightDiffuseColor = lookUp("posLightDiffuseColor");
    uniforms.m_posLightLinearAttenuation = lookUp("posLightLinearAttenuation");
    uniforms.m_posLightQuadraticAttenuation = lookUp("posLightQuadraticAttenuation");
    uniforms.m_numSpotLights = lookUp("numSpotLights");
    uniforms.m_spotLightPosition = lookUp("spotLightPosition");
    uniforms.m_spotLightDiffuseColor = lookUp("spotLightDiffuseColor");
    uniforms.m_spotLightLinearAttenuation = lookUp("spotLightLinearAttenuation");
    uniforms.m_spotLightQuadraticAttenuation = lookUp("spotLightQuadraticAttenuation");
    uniforms.m_spotLightDirection = lookUp("spotLightDirection");
    uniforms.m_spotLightCosCutoff = lookUp("spotLightCosCutoff");
    uniforms.m_spotLightCosCutoffWidth = lookUp("spotLightCosCutoffWidth");
}

void UploadParticleMaterial(GLint ambient, GLint emissive, GLint diffuse, const LightData& lights,
                            const std::shared_ptr<Material>& material)
{
    if (!material)
        return;
    const glm::vec3 ambientColor = lights.m_ambientLightColor * material->m_ambientColor;
    glUniform3fv(ambient, 1, glm::value_ptr(ambientColor));
    glUniform3fv(emissive, 1, glm::value_ptr(material->m_emissiveColor));
    glUniform4fv(diffuse, 1, glm::value_ptr(material->m_diffuseColor));
}

} // namespace tav
