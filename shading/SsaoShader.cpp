/*
 * Runs an ambient occlusion pass over the full-screen quad. The constructor looks the uniforms up
 * and gives the two input textures units 0 and 1. Render needs the program bound; it uploads the
 * projection with its inverse, binds both textures, sets the four tuning values and draws.
 */
#include "shading/SsaoShader.h"

#include "engine/Diagnostics.h"
#include "scene/Camera.h"
#include "shading/ScreenQuad.h"

#include <glm/gtc/type_ptr.hpp>

namespace tav
{

SsaoShader::SsaoShader(const BuiltProgram& program) : Shader(program)
{
    Bind();
    SsaoShader::LoadUniformLocations();
    Unbind();
}

void SsaoShader::LoadUniformLocations()
{
    m_pvmtMatrix = GetUniformLocation("pvmtMatrix");
    m_inverseProjMatrix = GetUniformLocation("inverseProjMatrix");
    m_projectionMatrix = GetUniformLocation("projectionMatrix");
    m_texSampler0 = m_samplers.Declare("texSampler0", 0, SamplerTable::Kind::Color2D, LookUp());
    m_texSampler1 = m_samplers.Declare("texSampler1", 1, SamplerTable::Kind::Color2D, LookUp());
    m_strength = GetUniformLocation("strength");
    m_area = GetUniformLocation("area");
    m_falloff = GetUniformLocation("falloff");
    m_radius = GetUniformLocation("radius");
}

void SsaoShader::Render(Camera& camera, GLuint normalDepthTexture, GLuint noiseTexture, float strength, float area,
                        float falloff, float radius)
{
    const glm::mat4& projection = camera.GetProjectionMatrix();
    // Inverted from the same matrix that is uploaded below, so that going from clip space back to
    // view space and projecting again agree with each other.
    const glm::mat4 inverseProjection = glm::inverse(projection);
    glUniformMatrix4fv(m_inverseProjMatrix, 1, GL_FALSE, glm::value_ptr(inverseProjection));
    glUniformMatrix4fv(m_projectionMatrix, 1, GL_FALSE, glm::value_ptr(projection));
    // The quad is not moved by the camera; an identity matrix leaves its vertices where they are,
    // covering the screen.
    glUniformMatrix4fv(m_pvmtMatrix, 1, GL_FALSE, glm::value_ptr(IDENTITY_MATRIX));

    m_samplers.BindForDraw({{m_texSampler0, normalDepthTexture}, {m_texSampler1, noiseTexture}});

    glUniform1f(m_strength, strength);
    glUniform1f(m_area, area);
    glUniform1f(m_falloff, falloff);
    glUniform1f(m_radius, radius);

    ScreenQuad::GetFullScreenQuad().Draw();
}

} // namespace tav
