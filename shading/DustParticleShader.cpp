#include "shading/DustParticleShader.h"

#include "assets/Texture.h"
#include "effects/DustParticleSystem.h"
#include "engine/Diagnostics.h"
#include "scene/Camera.h"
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

DustParticleShader::DustParticleShader(GLuint programHandle) : Shader(programHandle), LightLimits(8, 8, 8)
{
    Bind();
    DustParticleShader::LoadUniformLocations();
    Unbind();
    LimitToProgram(programHandle);
    ResetLightLimits();
}

void DustParticleShader::LoadUniformLocations()
{
    const LightUniforms::LookUp lookUp = [this](const char* name) { return GetUniformLocation(name); };
    m_modelMatrix = lookUp("modelMatrix");
    m_viewMatrix = lookUp("viewMatrix");
    m_projMatrix = lookUp("projMatrix");
    m_lights.LoadShadowMatrixLocations(lookUp);
    m_time = lookUp("time");
    m_cameraPos = lookUp("cameraPos");
    m_cameraUp = lookUp("cameraUp");
    m_cameraFront = lookUp("cameraFront");
    m_texSampler0 = lookUp("texSampler0");
    m_material.LoadLocations(lookUp, MaterialUniforms::Emissive);
    LoadParticleLightLocations(m_lights, lookUp);
    m_lights.LoadShadowLocations(lookUp);
    AssignSamplerUnits({{"texSampler0", 0},
                        {"dirLightShadowSampler", FIRST_SHADOW_UNIT},
                        {"spotLightShadow0Sampler", FIRST_SHADOW_UNIT + 1},
                        {"spotLightShadow1Sampler", FIRST_SHADOW_UNIT + 2}});
}

void DustParticleShader::Render(Camera& camera, const LightData& lights, const DustParticleSystem& dust)
{
    const LightVariant key = LightVariant::For(lights, *this);
    if (DustParticleShader* specialised = key.Select(*this))
    {
        key.ApplyTo(*specialised);
        specialised->Draw(camera, lights, dust);
        return;
    }
    Draw(camera, lights, dust);
}

void DustParticleShader::Draw(Camera& camera, const LightData& lights, const DustParticleSystem& dust)
{
    FinishShadowMapsForVertexStage(lights);
    UploadParticleLighting(m_lights, *this, m_material, lights, dust.GetMaterial(), FIRST_SHADOW_UNIT);

    glUniformMatrix4fv(m_modelMatrix, 1, GL_FALSE, glm::value_ptr(IDENTITY_MATRIX));
    const glm::mat4 view = camera.GetViewMatrix();
    glUniformMatrix4fv(m_viewMatrix, 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(m_projMatrix, 1, GL_FALSE, glm::value_ptr(camera.GetProjectionMatrix()));
    glUniform1f(m_time, dust.m_time);
    glUniform3fv(m_cameraPos, 1, glm::value_ptr(camera.GetWorldPosition()));
    glUniform3fv(m_cameraUp, 1, glm::value_ptr(camera.GetUpDirection()));
    glUniform3fv(m_cameraFront, 1, glm::value_ptr(camera.GetLookDirection()));

    BindTextureToUnit(m_texSampler0, 0, GL_TEXTURE_2D, dust.GetTexture() ? dust.GetTexture()->GetHandle() : 0);

    DrawBlendedParticlePoints(dust.GetVertexArray(), static_cast<GLsizei>(dust.GetCount()));
}

} // namespace tav
