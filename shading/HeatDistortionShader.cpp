/*
 * Draws one full-screen quad that combines three textures under a tint, using locations fetched
 * once in the constructor; Render sets uniforms on whichever program is current, so this one has
 * to be bound beforehand.
 */
#include "shading/HeatDistortionShader.h"

#include "engine/Diagnostics.h"
#include "shading/ScreenQuad.h"

#include <glm/gtc/type_ptr.hpp>

namespace tav
{

HeatDistortionShader::HeatDistortionShader(const BuiltProgram& program) : Shader(program)
{
    Bind();
    HeatDistortionShader::LoadUniformLocations();
    Unbind();
}

void HeatDistortionShader::LoadUniformLocations()
{
    m_pMat = GetUniformLocation("pMat");
    m_texSampler0 = m_samplers.Declare("texSampler0", 0, SamplerTable::Kind::Color2D, LookUp());
    m_color = GetUniformLocation("color");
    m_time = GetUniformLocation("time");
    m_rndTexSampler = m_samplers.Declare("rndTexSampler", 1, SamplerTable::Kind::Color2D, LookUp());
    m_effectScale = GetUniformLocation("effectScale");
    m_aspectRatio = GetUniformLocation("aspectRatio");
    m_heatMaskTexSampler = m_samplers.Declare("heatMaskTexSampler", 2, SamplerTable::Kind::Color2D, LookUp());
}

void HeatDistortionShader::Render(GLuint colorTexture, GLuint noiseTexture, float aspectRatio, float effectScale,
                                  GLuint heatMask, const glm::vec4& color, float time)
{
    // The quad already covers its target, so its corners go through unchanged.
    glUniformMatrix4fv(m_pMat, 1, GL_FALSE, glm::value_ptr(IDENTITY_MATRIX));
    glUniform4fv(m_color, 1, glm::value_ptr(color));
    glUniform1f(m_time, time);
    glUniform1f(m_aspectRatio, aspectRatio);
    glUniform1f(m_effectScale, effectScale);
    // Each texture is paired with its slot, so the units follow the declarations (0 colour, 1
    // noise, 2 heat mask) and not Render's parameter order, where the mask comes fifth.
    m_samplers.BindForDraw(
        {{m_texSampler0, colorTexture}, {m_rndTexSampler, noiseTexture}, {m_heatMaskTexSampler, heatMask}});
    ScreenQuad::GetFullScreenQuad().Draw();
}

} // namespace tav
