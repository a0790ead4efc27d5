#include "shading/SmokeParticleShader.h"

#include "assets/Texture.h"
#include "effects/SmokeParticleSystem.h"
#include "engine/Diagnostics.h"
#include "scene/LightData.h"
#include "shading/LightVariant.h"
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
    LimitToProgram(programHandle);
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
    m_material.LoadLocations(lookUp, MaterialUniforms::Emissive);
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
    const LightVariant key = LightVariant::For(lights, *this);
    if (SmokeParticleShader* specialised = key.Select(*this))
    {
        key.ApplyTo(*specialised);
        specialised->Draw(projection, view, cameraPosition, cameraUp, lights, smoke);
        return;
    }
    Draw(projection, view, cameraPosition, cameraUp, lights, smoke);
}

void SmokeParticleShader::Draw(const glm::mat4& projection, const glm::mat4& view, const glm::vec3& cameraPosition,
                               const glm::vec3& cameraUp, const LightData& lights, const SmokeParticleSystem& smoke)
{
    FinishShadowMapsForVertexStage(lights);
    UploadParticleLighting(m_lights, *this, m_material, lights, smoke.GetMaterial(), FIRST_SHADOW_UNIT);

    glUniformMatrix4fv(m_modelMatrix, 1, GL_FALSE, glm::value_ptr(IDENTITY_MATRIX));
    glUniformMatrix4fv(m_viewMatrix, 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(m_projMatrix, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform3fv(m_cameraPos, 1, glm::value_ptr(cameraPosition));
    glUniform3fv(m_cameraUp, 1, glm::value_ptr(cameraUp));

    BindTextureToUnit(m_texSampler0, 0, GL_TEXTURE_2D, smoke.GetTexture() ? smoke.GetTexture()->GetHandle() : 0);

    DrawBlendedParticlePoints(smoke.GetVertexArray(), static_cast<GLsizei>(smoke.GetCount()));
}

void SmokeParticleShader::PrepareVariants(const std::vector<LightData>& lightLists)
{
    LightVariant::Prepare(*this, *this, lightLists);
}

} // namespace tav
