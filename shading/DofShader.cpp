#include "shading/DofShader.h"

namespace tav
{

DofShader::DofShader(GLuint programHandle) : Shader(programHandle)
{
    Bind();
    DofShader::LoadUniformLocations();
    Unbind();
}

void DofShader::LoadUniformLocations()
{
    m_pMat = GetUniformLocation("pMat");
    m_texSampler0 = GetUniformLocation("texSampler0");
    m_texSampler1 = GetUniformLocation("texSampler1");
    m_focusDistance = GetUniformLocation("focusDistance");
    m_width = GetUniformLocation("width");
    m_height = GetUniformLocation("height");
    AssignSamplerUnits({{"texSampler0", 0}, {"texSampler1", 1}});
}

} // namespace tav
