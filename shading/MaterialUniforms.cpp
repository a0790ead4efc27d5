/*
 * Looks up the material uniforms and uploads a Material through the stored locations;
 * LoadLocations has to come first, and Upload needs the program bound because glUniform calls
 * write to the current one.
 */
#include "shading/MaterialUniforms.h"

#include "assets/Material.h"
#include "scene/LightData.h"

namespace tav
{

void MaterialUniforms::LoadLocations(const LightUniforms::LookUp& lookUp, unsigned parts)
{
    m_ambientLightColor = lookUp("ambientLightColor");
    // A skipped lookup leaves the member untouched, which is -1 unless an earlier call filled it.
    if (parts & Emissive)
        m_emissiveLightColor = lookUp("emissiveLightColor");
    m_matDiffuseColor = lookUp("matDiffuseColor");
    if (parts & SpecularAndShininess)
    {
        m_matSpecularColor = lookUp("matSpecularColor");
        m_shininess = lookUp("shininess");
    }
}

void MaterialUniforms::Upload(const LightData& lights, const Material& material) const
{
    // Multiplied per channel: a scene ambient of 0.5 and a material ambient of 0.5 upload 0.25.
    const glm::vec3 ambient = lights.m_ambientLightColor * material.m_ambientColor;
    glUniform3fv(m_ambientLightColor, 1, &ambient.x);
    glUniform3fv(m_emissiveLightColor, 1, &material.m_emissiveColor.x);
    glUniform4fv(m_matDiffuseColor, 1, &material.m_diffuseColor.x);
    glUniform4fv(m_matSpecularColor, 1, &material.m_specularColor.x);
    glUniform1f(m_shininess, material.m_shininess);
}

} // namespace tav
