#pragma once

#include "assets/Shader.h"
#include "shading/SamplerTable.h"

#include <glm/glm.hpp>

namespace tav
{

/// A splatter image over the picture ("bloodSplatter") on the full-screen quad; the caller
/// blends it.
class BloodSplatterShader : public Shader
{
public:
    explicit BloodSplatterShader(const BuiltProgram& program);

    void LoadUniformLocations() override;
    const SamplerTable* GetSamplerTable() const override { return &m_samplers; }

    void Render(GLuint texture, const glm::mat4& matrix);

private:
    GLint m_pMat = -1;
    SamplerTable m_samplers;
    SamplerTable::Slot m_texSampler0_2D;
};

} // namespace tav
