#pragma once

#include "assets/Shader.h"
#include "shading/SamplerTable.h"

namespace tav
{

class Camera;

/// Screen-space ambient occlusion ("ssao"): turns the normal/linear-depth target and a noise
/// texture into an occlusion term on the full-screen quad.
class SsaoShader : public Shader
{
public:
    explicit SsaoShader(const BuiltProgram& program);

    void LoadUniformLocations() override;
    const SamplerTable* GetSamplerTable() const override { return &m_samplers; }

    /// The camera's projection reconstructs positions.
    void Render(Camera& camera, GLuint normalDepthTexture, GLuint noiseTexture, float strength, float area,
                float falloff, float radius);

private:
    GLint m_pvmtMatrix = -1;
    GLint m_inverseProjMatrix = -1;
    GLint m_projectionMatrix = -1;
    SamplerTable m_samplers;
    SamplerTable::Slot m_texSampler0;
    SamplerTable::Slot m_texSampler1;
    GLint m_strength = -1;
    GLint m_area = -1;
    GLint m_falloff = -1;
    GLint m_radius = -1;
};

} // namespace tav
