#include "shading/HeatDistortionShader.h"

#include "engine/Diagnostics.h"
#include "shading/ScreenQuad.h"
#include "shading/TextureBinding.h"

#include <glm/gtc/type_ptr.hpp>

namespace tav
{

HeatDistortionShader::HeatDistortionShader(GLuint programHandle) : Shader(programHandle)
{
    Bind();
    HeatDistortionShader::LoadUniformLocations();
    Unbind();
}

void HeatDistortionShader::LoadUniformLocations()
{
    m_pMat = GetUniformLocation("pMat");
    m_texSampler0 = GetUniformLocation("texSampler0");
    m_color = GetUniformLocation("color");
    m_time = GetUniformLocation("time");
    m_rndTexSampler = GetUniformLocation("rndTexSampler");
    m_effectScale = GetUniformLocation("effectScale");
    m_aspectRatio = GetUniformLocation("aspectRatio");
    m_heatMaskTexSampler = GetUniformLocation("heatMaskTexSampler");
    AssignSamplerUnits({{"texSampler0", 0}, {"rndTexSampler", 1}, {"heatMaskTexSampler", 2}});
}

void HeatDistortionShader::Render(GLuint colorTexture, GLuint noiseTexture, float aspectRatio, float effectScale,
                                  GLuint heatMask, const glm::vec4& color, float time)
{
    glUniformMatrix4fv(m_pMat, 1, GL_FALSE, glm::value_ptr(IDENTITY_MATRIX));
    glUniform4fv(m_color, 1, glm::value_ptr(color));
    glUniform1f(m_time, time);
    glUniform1f(m_aspectRatio, aspectRatio);
    glUniform1f(m_effectScale, effectScale);
    BindTextureToUnit(m_texSampler0, 0, GL_TEXTURE_2D, colorTexture);
    BindTextureToUnit(m_rndTexSampler, 1, GL_TEXTURE_2D, noiseTexture);
    BindTextureToUnit(m_heatMaskTexSampler, 2, GL_TEXTURE_2D, heatMask);
    ScreenQuad::GetFullScreenQuad().Draw();
}

} // namespace tav
