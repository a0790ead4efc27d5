/*
 * Looks up the uniforms of a depth of field program while it is bound, then unbinds it.
 */
#include "shading/DofShader.h"

namespace tav
{

DofShader::DofShader(const BuiltProgram& program) : Shader(program)
{
    Bind();
    DofShader::LoadUniformLocations();
    Unbind();
}

void DofShader::LoadUniformLocations()
{
    m_pMat = GetUniformLocation("pMat");
    // Colour and depth use separate units, so both can be bound at once.
    m_texSampler0 = m_samplers.Declare("texSampler0", 0, SamplerTable::Kind::Color2D, LookUp());
    m_texSampler1 = m_samplers.Declare("texSampler1", 1, SamplerTable::Kind::Depth, LookUp());
    m_focusDistance = GetUniformLocation("focusDistance");
    m_width = GetUniformLocation("width");
    m_height = GetUniformLocation("height");
}

} // namespace tav
