#pragma once

#include "assets/Shader.h"
#include "shading/SamplerTable.h"

#include <glm/glm.hpp>

namespace tav
{

/// The final composite with heat distortion alone ("heat distortion") on the full-screen quad:
/// it reads the scene's colour, a noise texture and the heat mask, and multiplies by a tint.
class HeatDistortionShader : public Shader
{
public:
    explicit HeatDistortionShader(const BuiltProgram& program);

    void LoadUniformLocations() override;
    const SamplerTable* GetSamplerTable() const override { return &m_samplers; }

    void Render(GLuint colorTexture, GLuint noiseTexture, float aspectRatio, float effectScale, GLuint heatMask,
                const glm::vec4& color, float time);

private:
    GLint m_pMat = -1;
    SamplerTable m_samplers;
    SamplerTable::Slot m_texSampler0;
    GLint m_color = -1;
    GLint m_time = -1;
    SamplerTable::Slot m_rndTexSampler;
    GLint m_effectScale = -1;
    GLint m_aspectRatio = -1;
    SamplerTable::Slot m_heatMaskTexSampler;
};

} // namespace tav
