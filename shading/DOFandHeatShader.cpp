#include "shading/DOFandHeatShader.h"

#include "assets/RenderTexture.h"
#include "engine/Diagnostics.h"
#include "engine/Log.h"
#include "shading/ScreenQuad.h"
#include "shading/TextureBinding.h"

#include <glm/gtc/type_ptr.hpp>

namespace tav
{

DOFandHeatShader::DOFandHeatShader(GLuint programHandle) : Shader(programHandle)
{
    Bind();
    DOFandHeatShader::LoadUniformLocations();
    Unbind();
}

void DOFandHeatShader::LoadUniformLocations()
{
    m_pMat = GetUniformLocation("pMat");
    m_texSampler0 = GetUniformLocation("texSampler0");
    m_texSampler1 = GetUniformLocation("texSampler1");
    m_focusDistance = GetUniformLocation("focusDistance");
    m_width = GetUniformLocation("width");
    m_height = GetUniformLocation("height");
    m_time = GetUniformLocation("time");
    m_rndTexSampler = GetUniformLocation("rndTexSampler");
    m_effectScale = GetUniformLocation("effectScale");
    m_aspectRatio = GetUniformLocation("aspectRatio");
    m_heatMaskTexSampler = GetUniformLocation("heatMaskTexSampler");
    AssignSamplerUnits({{"texSampler0", 0}, {"texSampler1", 1}, {"rndTexSampler", 2}, {"heatMaskTexSampler", 3}});
}

void DOFandHeatShader::Render(const RenderTexture& sceneTarget, float focusDistance, float time, GLuint noiseTexture,
                              float aspectRatio, float effectScale, GLuint heatMask)
{
    if (sceneTarget.GetDepthTexture() == 0)
        LogInfo("There is no Depth Texture attached to RenderTexture");
    if (sceneTarget.GetColorTexture() == 0)
        LogInfo("There is no Color Texture attached to RenderTexture");
    RenderTextures(sceneTarget.GetColorTexture(), sceneTarget.GetDepthTexture(),
                   static_cast<uint32_t>(sceneTarget.GetWidth()), static_cast<uint32_t>(sceneTarget.GetHeight()),
                   focusDistance, time, noiseTexture, aspectRatio, effectScale, heatMask);
}

void DOFandHeatShader::RenderTextures(GLuint colorTexture, GLuint depthTexture, uint32_t width, uint32_t height,
                                      float focusDistance, float time, GLuint noiseTexture, float aspectRatio,
                                      float effectScale, GLuint heatMask)
{
    glUniformMatrix4fv(m_pMat, 1, GL_FALSE, glm::value_ptr(IDENTITY_MATRIX));
    BindTextureToUnit(m_texSampler0, 0, GL_TEXTURE_2D, colorTexture);
    BindTextureToUnit(m_texSampler1, 1, GL_TEXTURE_2D, depthTexture);
    glUniform1f(m_focusDistance, focusDistance);
    glUniform1f(m_width, static_cast<float>(width));
    glUniform1f(m_height, static_cast<float>(height));
    glUniform1f(m_time, time);
    glUniform1f(m_aspectRatio, aspectRatio);
    glUniform1f(m_effectScale, effectScale);
    BindTextureToUnit(m_rndTexSampler, 2, GL_TEXTURE_2D, noiseTexture);
    BindTextureToUnit(m_heatMaskTexSampler, 3, GL_TEXTURE_2D, heatMask);
    ScreenQuad::GetFullScreenQuad().Draw();
}

} // namespace tav
