#pragma once

#include "assets/Shader.h"
#include "shading/SamplerTable.h"

namespace tav
{

/// Depth of field alone ("dof"). The scenes fetch it but never draw with it, so it has no
/// drawing operation; it is built and looks its uniforms up.
class DofShader : public Shader
{
public:
    explicit DofShader(const BuiltProgram& program);

    void LoadUniformLocations() override;
    const SamplerTable* GetSamplerTable() const override { return &m_samplers; }

private:
    GLint m_pMat = -1;
    SamplerTable m_samplers;
    SamplerTable::Slot m_texSampler0;
    SamplerTable::Slot m_texSampler1;
    GLint m_focusDistance = -1;
    GLint m_width = -1;
    GLint m_height = -1;
};

} // namespace tav
