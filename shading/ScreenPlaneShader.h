#pragma once

#include "assets/Shader.h"
#include "shading/SamplerTable.h"

#include <glm/glm.hpp>

namespace tav
{

/// A texture on the full-screen quad, placed by a matrix and multiplied by a tint ("screen
/// plane"): SSAO multiplication, overlays, the muzzle flash. The caller sets blending.
class ScreenPlaneShader : public Shader
{
public:
    explicit ScreenPlaneShader(const BuiltProgram& program);

    void LoadUniformLocations() override;
    const SamplerTable* GetSamplerTable() const override { return &m_samplers; }

    void Render(const glm::mat4& matrix, GLuint texture, const glm::vec4& color);

private:
    GLint m_pMat = -1;
    SamplerTable m_samplers;
    SamplerTable::Slot m_texSampler0;
    GLint m_color = -1;
};

} // namespace tav
