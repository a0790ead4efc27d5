#pragma once

#include "assets/Shader.h"
#include "shading/SamplerTable.h"

#include <cstdint>

namespace tav
{

class RenderTexture;

/// The final composite with depth of field and heat distortion ("dof and heat") on the
/// full-screen quad, reading the scene's colour and depth, a noise texture and the heat mask.
class DOFandHeatShader : public Shader
{
public:
    explicit DOFandHeatShader(const BuiltProgram& program);

    void LoadUniformLocations() override;
    const SamplerTable* GetSamplerTable() const override { return &m_samplers; }

    /// The scene target's colour and depth textures and size; a missing texture is logged as
    /// INFO and passed as 0.
    void Render(const RenderTexture& sceneTarget, float focusDistance, float lensPixels, float time,
                GLuint noiseTexture, float aspectRatio, float effectScale, GLuint heatMask);
    /// focusDistance is the depth-buffer value of the focus point; lensPixels the lens: the blur
    /// radius in pixels per unit of difference between a pixel's inverse eye depth and the focus
    /// point's; width and height the colour texture's size in pixels.
    void RenderTextures(GLuint colorTexture, GLuint depthTexture, uint32_t width, uint32_t height, float focusDistance,
                        float lensPixels, float time, GLuint noiseTexture, float aspectRatio, float effectScale,
                        GLuint heatMask);

private:
    GLint m_pMat = -1;
    SamplerTable m_samplers;
    SamplerTable::Slot m_texSampler0;
    SamplerTable::Slot m_texSampler1;
    GLint m_focusDistance = -1;
    GLint m_lensPixels = -1;
    GLint m_width = -1;
    GLint m_height = -1;
    GLint m_time = -1;
    SamplerTable::Slot m_rndTexSampler;
    GLint m_effectScale = -1;
    GLint m_aspectRatio = -1;
    SamplerTable::Slot m_heatMaskTexSampler;
};

} // namespace tav
