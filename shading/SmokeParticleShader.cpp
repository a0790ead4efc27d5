/*
 * Draws a smoke system's particles as lit, blended points. Render turns the lights into a variant
 * key and passes the work either to the specialised shader that key selects or to this object.
 * Both ways end in Draw, which uses the uniform locations and samplers of the object it runs on.
 * Draw then supplies shadow maps, texture, lighting and camera before issuing the points.
 */
#include "shading/SmokeParticleShader.h"

#include "assets/Texture.h"
#include "effects/SmokeParticleSystem.h"
#include "engine/Diagnostics.h"
#include "scene/LightData.h"
#include "shading/LightVariant.h"
#include "shading/ParticleLighting.h"

#include <glm/gtc/type_ptr.hpp>

namespace tav
{

SmokeParticleShader::SmokeParticleShader(const BuiltProgram& program) : Shader(program), LightLimits(8, 8, 8)
{
    Bind();
    SmokeParticleShader::LoadUniformLocations();
    Unbind();
    // The base starts with limits of 8, 8 and 8; this step takes the program by its handle, so it
    // can follow Unbind.
    LimitToProgram(m_programHandle);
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
    // Unit 0 belongs to the particle texture, which is why the shadow slots below start at unit 1.
    m_texSampler0 = m_samplers.Declare("texSampler0", 0, SamplerTable::Kind::Color2D, lookUp);
    m_material.LoadLocations(lookUp, MaterialUniforms::Emissive);
    LoadParticleLightLocations(m_lights, lookUp);
    // The shadow slots on units 1 to 3, read raw in the vertex stage.
    m_lights.LoadShadowLocations(lookUp, m_samplers, 1, SamplerTable::Kind::Depth);
}

void SmokeParticleShader::Render(const glm::mat4& projection, const glm::mat4& view, const glm::vec3& cameraPosition,
                                 const glm::vec3& cameraUp, const LightData& lights, const SmokeParticleSystem& smoke)
{
    const LightVariant key = LightVariant::For(lights, *this);
    // A null result means no variant is to be used, and this program draws instead.
    if (SmokeParticleShader* specialised = key.Select(*this))
    {
        key.ApplyTo(*specialised);
        // Must run on the specialised object, whose uniform locations are its own. The return that
        // follows keeps the smoke from being blended twice.
        specialised->Draw(projection, view, cameraPosition, cameraUp, lights, smoke);
        return;
    }
    Draw(projection, view, cameraPosition, cameraUp, lights, smoke);
}

void SmokeParticleShader::Draw(const glm::mat4& projection, const glm::mat4& view, const glm::vec3& cameraPosition,
                               const glm::vec3& cameraUp, const LightData& lights, const SmokeParticleSystem& smoke)
{
    FinishShadowMapsForVertexStage(lights);
    // A system without a texture passes the name 0.
    m_samplers.BindForDraw({{m_texSampler0, smoke.GetTexture() ? smoke.GetTexture()->GetHandle() : 0}});
    UploadParticleLighting(m_lights, *this, m_material, lights, smoke.GetMaterial(), m_samplers);

    // With an identity model matrix the particle positions count as world space, the space the
    // lights are given in.
    glUniformMatrix4fv(m_modelMatrix, 1, GL_FALSE, glm::value_ptr(IDENTITY_MATRIX));
    glUniformMatrix4fv(m_viewMatrix, 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(m_projMatrix, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform3fv(m_cameraPos, 1, glm::value_ptr(cameraPosition));
    glUniform3fv(m_cameraUp, 1, glm::value_ptr(cameraUp));

    DrawBlendedParticlePoints(smoke.GetVertexArray(), static_cast<GLsizei>(smoke.GetCount()));
}

void SmokeParticleShader::PrepareVariants(const std::vector<LightData>& lightLists)
{
    LightVariant::Prepare(*this, *this, lightLists);
}

} // namespace tav
