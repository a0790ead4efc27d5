#pragma once

#include "assets/Shader.h"
#include "shading/SamplerTable.h"

#include <glm/glm.hpp>

namespace tav
{

/// The one implementation behind BlurH and BlurV: a depth-aware blur of a source texture on the
/// full-screen quad, reading the normal/depth target as its second input. The two programs differ
/// only in their fragment sources.
class BlurShader : public Shader
{
public:
    void LoadUniformLocations() override;
    const SamplerTable* GetSamplerTable() const override { return &m_samplers; }

    /// texelSize = 1 / size of the source.
    void Render(GLuint sourceTexture, GLuint normalDepthTexture, const glm::vec2& texelSize);

protected:
    explicit BlurShader(const BuiltProgram& program);

private:
    SamplerTable m_samplers;
    SamplerTable::Slot m_texSampler0;
    SamplerTable::Slot m_texSampler1;
    GLint m_pixelSize = -1;
};

} // namespace tav
