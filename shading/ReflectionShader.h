#pragma once

#include "assets/Shader.h"
#include "shading/SamplerTable.h"

namespace tav
{

/// A cube-map reflection program ("reflection"); built and fetched, but nothing draws with it.
class ReflectionShader : public Shader
{
public:
    explicit ReflectionShader(const BuiltProgram& program);

    void LoadUniformLocations() override;
    const SamplerTable* GetSamplerTable() const override { return &m_samplers; }

protected:
    GLint m_mtMatrix = -1;
    GLint m_mtNormalMatrix = -1;
    GLint m_pvmtMatrix = -1;
    GLint m_cameraPosWS = -1;
    SamplerTable m_samplers;
    SamplerTable::Slot m_cubeTexSampler;
    GLint m_matReflectFactor = -1;
    GLint m_matColor = -1;
};

} // namespace tav
