#include "shading/SmokeParticleShader.h"

#include "assets/Texture.h"
#include "effects/SmokeParticleSystem.h"
#include "engine/Diagnostics.h"
#include "scene/LightData.h"
#include "shading/ParticleLighting.h"
#include "shading/TextureBinding.h"

#include <glm/gtc/type_ptr.hpp>

namespace tav
{

namespace
{
// Shadow slots (directional, spotlight 0, spotlight 1) on units 1, 2 and 3.
constexpr GLint FIRST_SHADOW_UNIT = 1;
} // namespace

SmokeParticleShader::SmokeParticleShader(GLuint programHandle) : Shader(programHandle), LightLimits(8, 8, 8)
{
    Bind();
    SmokeParticleShader::LoadUniformLocations();
    Unbind();
    ResetLightLimits();
}

void SmokeParticleShader::LoadUniformLocations()
{
    const LightUniforms::LookUp lookUp = [this](const char* name) { return GetUniformLocation(name); };
    m_modelMatrix = lookUp("modelMatrix");
    m_viewMatrix = lookUp("viewMatrix");
    m_projMatrix = lookUp("projMatrix");
    m_lights.LoadShadowMatrixLocations(lookUp);
    // One texel size per shadow slot ("pixelSize", "pixelSize1", "pixelSize2"): a single
    // uniform would leave every slot with the last enabled map's size.
    m_lights.LoadPixelSizeLocations(lookUp);
    m_cameraPos = lookUp("cameraPos");
    m_cameraUp = lookUp("cameraUp");
    m_texSampler0 = lookUp("texSampler0");
    m_ambientLightColor = lookUp("ambientLightColor");
    m_emissiveLightColor = lookUp("emissiveLightColor");
    m_matDiffuseColor = lookUp("matDiffuseColor");
    LoadParticleLightLocations(m_lights, lookUp);
    m_lights.LoadShadowLocations(lookUp);
    AssignSamplerUnits({{"texSampler0", 0},
                        {"dirLightShadowSampler", FIRST_SHADOW_UNIT},
                        {"spotLightShadow0Sampler", FIRST_SHADOW_UNIT + 1},
                        {"spotLightShadow1Sampler", FIRST_SHADOW_UNIT + 2}});
}

void SmokeParticleShader::Render(const glm::mat4& projection, const glm::mat4& view, const glm::vec3& cameraPosition,
                                 const glm::vec3& cameraUp, const LightData& lights, const SmokeParticleSystem& smoke)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);

    m_lights.UploadLightsInWorldSpace(lights, *this);
    m_lights.UploadShadowSlots(lights, FIRST_SHADOW_UNIT);
    m_lights.UploadShadowMatrices(lights, IDENTITY_MATRIX);
    UploadParticleMaterial(m_ambientLightColor, m_emissiveLightColor, m_matDiffuseColor, lights, smoke.GetMaterial());

    glUniformMatrix4fv(m_modelMatrix, 1, GL_FALSE, glm::value_ptr(IDENTITY_MATRIX));
    glUniformMatrix4fv(m_viewMatrix, 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(m_projMatrix, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform3fv(m_cameraPos, 1, glm::value_ptr(cameraPosition));
    glUniform3fv(m_cameraUp, 1, glm::value_ptr(cameraUp));

    BindTextureToUnit(m_texSampler0, 0, GL_TEXTURE_2D, smoke.GetTexture() ? smoke.GetTexture()->GetHandle() : 0);

    glBindVertexArray(smoke.GetVertexArray());
    glDrawElements(GL_POINTS, smoke.GetCount(), GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace tav
