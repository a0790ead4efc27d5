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

const glm::vec3 DustParticleShader::DRIFT_REACH(0.8f, 0.48f, 0.8f);

void DustParticleShader::Render(Camera& camera, const LightData& lights, DustParticleSystem& dust)
{
    const LightVariant key = LightVariant::For(lights, *this);
    if (DustParticleShader* specialised = key.Select(*this))
    {
        key.ApplyTo(*specialised);
        specialised->Draw(camera, lights, dust, m_skipsOutOfView);
        return;
    }
    Draw(camera, lights, dust, m_skipsOutOfView);
}

void DustParticleShader::Draw(Camera& camera, const LightData& lights, DustParticleSystem& dust, bool skipOutOfView)
{
    const glm::mat4 view = camera.GetViewMatrix();
    const glm::mat4& projection = camera.GetProjectionMatrix();
    // The program places the particles with the identity model matrix.
    const GLsizei count =
        skipOutOfView ? dust.SelectDrawnParticles(projection * view, DRIFT_REACH) : dust.SelectAllParticles();
    if (count == 0)
    {
        // Nothing to draw; the state is left as a draw leaves it.
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return;
    }

    FinishShadowMapsForVertexStage(lights);
    UploadParticleLighting(m_lights, *this, m_material, lights, dust.GetMaterial(), FIRST_SHADOW_UNIT);

    glUniformMatrix4fv(m_modelMatrix, 1, GL_FALSE, glm::value_ptr(IDENTITY_MATRIX));
    glUniformMatrix4fv(m_viewMatrix, 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(m_projMatrix, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform1f(m_time, dust.m_time);
    glUniform3fv(m_cameraPos, 1, glm::value_ptr(camera.GetWorldPosition()));
    glUniform3fv(m_cameraUp, 1, glm::value_ptr(camera.GetUpDirection()));
    glUniform3fv(m_cameraFront, 1, glm::value_ptr(camera.GetLookDirection()));

    BindTextureToUnit(m_texSampler0, 0, GL_TEXTURE_2D, dust.GetTexture() ? dust.GetTexture()->GetHandle() : 0);

    DrawBlendedParticlePoints(dust.GetVertexArray(), count);
}

void DustParticleShader::PrepareVariants(const std::vector<LightData>& lightLists)
{
    LightVariant::Prepare(*this, *this, lightLists);
}

} // namespace tav
