#include "shading/ReflectionShader.h"

namespace tav
{

ReflectionShader::ReflectionShader(GLuint programHandle) : Shader(programHandle)
{
    Bind();
    ReflectionShader::LoadUniformLocations();
    Unbind();
}

void ReflectionShader::LoadUniformLocations()
{
    m_mtMatrix = GetUniformLocation("mtMatrix");
    m_mtNormalMatrix = GetUniformLocation("mtNormalMatrix");
    m_pvmtMatrix = GetUniformLocation("pvmtMatrix");
    m_cameraPosWS = GetUniformLocation("cameraPosWS");
    m_cubeTexSampler = GetUniformLocation("cubeTexSampler");
    m_matReflectFactor = GetUniformLocation("matReflectFactor");
    m_matColor = GetUniformLocation("matColor");
    // The glass program's cube-map unit, so both read an environment bound the same way.
    AssignSamplerUnits({{"cubeTexSampler", 6}});
}

} // namespace tav
