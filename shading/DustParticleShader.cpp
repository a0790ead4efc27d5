/*
 * Draws a dust system's particles as lit, blended points. Render picks the variant that fits the
 * lights, or this program, and calls Draw on it. Draw first lets the dust system select the
 * particles to send, and stops there if none remain. Otherwise it prepares the shadow maps, binds
 * the textures, uploads lighting, matrices and camera vectors, and issues the draw.
 */
#include "shading/DustParticleShader.h"

#include "assets/Texture.h"
#include "effects/DustParticleSystem.h"
#include "engine/Diagnostics.h"
#include "scene/Camera.h"
#include "scene/LightData.h"
#include "shading/LightVariant.h"
#include "shading/ParticleLighting.h"

#include <glm/gtc/type_ptr.hpp>

namespace tav
{

DustParticleShader::DustParticleShader(const BuiltProgram& program) : Shader(program), LightLimits(8, 8, 8)
{
    Bind();
    DustParticleShader::LoadUniformLocations();
    Unbind();
    LimitToProgram(m_programHandle);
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
    // The sprite takes unit 0, which leaves units 1 to 3 free for the shadow slots declared below.
    m_texSampler0 = m_samplers.Declare("texSampler0", 0, SamplerTable::Kind::Color2D, lookUp);
    m_material.LoadLocations(lookUp, MaterialUniforms::Emissive);
    LoadParticleLightLocations(m_lights, lookUp);
    // The shadow slots on units 1 to 3, read raw in the vertex stage.
    m_lights.LoadShadowLocations(lookUp, m_samplers, 1, SamplerTable::Kind::Depth);
}

// Two sines of amplitude 0.4 can differ by 0.4 + 0.4 = 0.8, and 0.6 x 0.8 gives 0.48 upwards. If
// the vertex stage drifts farther than this, particles still in view would be left out.
const glm::vec3 DustParticleShader::DRIFT_REACH(0.8f, 0.48f, 0.8f);

void DustParticleShader::Render(Camera& camera, const LightData& lights, DustParticleSystem& dust)
{
    const LightVariant key = LightVariant::For(lights, *this);
    if (DustParticleShader* specialised = key.Select(*this))
    {
        // The variant keeps its own light limits, and Draw passes those to the lighting upload, so
        // they are set first.
        key.ApplyTo(*specialised);
        // The flag is passed along because the variant has its own m_skipsOutOfView, which the
        // setter on this object does not change.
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
    // The test comes before any upload, so an empty selection costs no texture or uniform work.
    if (count == 0)
    {
        // Nothing to draw; the state is left as a draw leaves it.
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return;
    }

    FinishShadowMapsForVertexStage(lights);
    m_samplers.BindForDraw({{m_texSampler0, dust.GetTexture() ? dust.GetTexture()->GetHandle() : 0}});
    UploadParticleLighting(m_lights, *this, m_material, lights, dust.GetMaterial(), m_samplers);

    glUniformMatrix4fv(m_modelMatrix, 1, GL_FALSE, glm::value_ptr(IDENTITY_MATRIX));
    glUniformMatrix4fv(m_viewMatrix, 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(m_projMatrix, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform1f(m_time, dust.m_time);
    glUniform3fv(m_cameraPos, 1, glm::value_ptr(camera.GetWorldPosition()));
    glUniform3fv(m_cameraUp, 1, glm::value_ptr(camera.GetUpDirection()));
    glUniform3fv(m_cameraFront, 1, glm::value_ptr(camera.GetLookDirection()));

    DrawBlendedParticlePoints(dust.GetVertexArray(), count);
}

void DustParticleShader::PrepareVariants(const std::vector<LightData>& lightLists)
{
    // This object is passed twice, once as the program to build variants of and once as the light
    // limits that Render also uses for its key.
    LightVariant::Prepare(*this, *this, lightLists);
}

} // namespace tav
