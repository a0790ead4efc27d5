#pragma once

#include "assets/Shader.h"

#include <glm/glm.hpp>

namespace tav
{

/// The final composite with heat distortion alone ("heat distortion") on the full-screen quad:
/// colour, noise and heat mask on units 0 to 2, the result multiplied by a tint.
class HeatDistortionShader : public Shader
{
public:
    explicit HeatDistortionShader(GLuint programHandle);

    void LoadUniformLocations() override;

    void Render(GLuint colorTexture, GLuint noiseTexture, float aspectRatio, float effectScale, GLuint heatMask,
                const glm::vec4& color, float time);

private:
    GLint m_pMat = -1;
    GLint m_texSampler0 = -1;
    GLint m_color = -1;
    GLint m_time = -1;
    GLint m_rndTexSampler = -1;
    GLint m_effectScale = -1;
    GLint m_aspectRatio = -1;
    GLint m_heatMaskTexSampler = -1;
};

} // namespace tav
