/*
 * Draws one full-screen quad that combines the scene's colour and depth with noise and a heat
 * mask. Render unpacks a render target into texture handles and a size, then passes them to
 * RenderTextures, which can also be called directly with loose textures. The constructor binds the
 * program just for the uniform lookups and unbinds it again, so the caller has to bind it before
 * drawing.
 */
#include "shading/DOFandHeatShader.h"

#include "assets/RenderTexture.h"
#include "engine/Diagnostics.h"
#include "engine/Log.h"
#include "shading/ScreenQuad.h"

#include <glm/gtc/type_ptr.hpp>

namespace tav
{

DOFandHeatShader::DOFandHeatShader(const BuiltProgram& program) : Shader(program)
{
    Bind();
    DOFandHeatShader::LoadUniformLocations();
    Unbind();
}

void DOFandHeatShader::LoadUniformLocations()
{
    const auto lookUp = LookUp();
    m_pMat = GetUniformLocation("pMat");
    // The four samplers take units 0 to 3, one each, so that all their textures can stay bound
    // together during the single draw.
    m_texSampler0 = m_samplers.Declare("texSampler0", 0, SamplerTable::Kind::Color2D, lookUp);
    // The scene target's depth, read raw.
    m_texSampler1 = m_samplers.Declare("texSampler1", 1, SamplerTable::Kind::Depth, lookUp);
    m_focusDistance = GetUniformLocation("focusDistance");
    m_lensPixels = GetUniformLocation("lensPixels");
    m_width = GetUniformLocation("width");
    m_height = GetUniformLocation("height");
    m_time = GetUniformLocation("time");
    m_rndTexSampler = m_samplers.Declare("rndTexSampler", 2, SamplerTable::Kind::Color2D, lookUp);
    m_effectScale = GetUniformLocation("effectScale");
    m_aspectRatio = GetUniformLocation("aspectRatio");
    m_heatMaskTexSampler = m_samplers.Declare("heatMaskTexSampler", 3, SamplerTable::Kind::Color2D, lookUp);
}

void DOFandHeatShader::Render(const RenderTexture& sceneTarget, float focusDistance, float lensPixels, float time,
                              GLuint noiseTexture, float aspectRatio, float effectScale, GLuint heatMask)
{
    // The two checks only report: the draw goes on with handle 0 in place of the missing texture.
    if (sceneTarget.GetDepthTexture() == 0)
        LogInfo("There is no Depth Texture attached to RenderTexture");
    if (sceneTarget.GetColorTexture() == 0)
        LogInfo("There is no Color Texture attached to RenderTexture");
    RenderTextures(sceneTarget.GetColorTexture(), sceneTarget.GetDepthTexture(),
                   static_cast<uint32_t>(sceneTarget.GetWidth()), static_cast<uint32_t>(sceneTarget.GetHeight()),
                   focusDistance, lensPixels, time, noiseTexture, aspectRatio, effectScale, heatMask);
}

void DOFandHeatShader::RenderTextures(GLuint colorTexture, GLuint depthTexture, uint32_t width, uint32_t height,
                                      float focusDistance, float lensPixels, float time, GLuint noiseTexture,
                                      float aspectRatio, float effectScale, GLuint heatMask)
{
    // glUniform calls write to the program that is current, so this one must be bound by now. The
    // quad already covers the screen, so it gets the identity matrix.
    glUniformMatrix4fv(m_pMat, 1, GL_FALSE, glm::value_ptr(IDENTITY_MATRIX));
    m_samplers.BindForDraw({{m_texSampler0, colorTexture},
                            {m_texSampler1, depthTexture},
                            {m_rndTexSampler, noiseTexture},
                            {m_heatMaskTexSampler, heatMask}});
    glUniform1f(m_focusDistance, focusDistance);
    glUniform1f(m_lensPixels, lensPixels);
    // The size goes to the program as floats: a 1280 by 720 target arrives as 1280.0 and 720.0.
    glUniform1f(m_width, static_cast<float>(width));
    glUniform1f(m_height, static_cast<float>(height));
    glUniform1f(m_time, time);
    glUniform1f(m_aspectRatio, aspectRatio);
    glUniform1f(m_effectScale, effectScale);
    ScreenQuad::GetFullScreenQuad().Draw();
}

} // namespace tav
