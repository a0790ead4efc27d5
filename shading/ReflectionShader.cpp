#include "shading/ReflectionShader.h"

namespace tav
{

ReflectionShader::ReflectionShader(const BuiltProgram& program) : Shader(program)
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
    // The glass program's cube-map unit, so both read an environment bound the same way.
    m_cubeTexSampler = m_samplers.Declare("cubeTexSampler", 6, SamplerTable::Kind::ColorCube, LookUp());
    m_matReflectFactor = GetUniformLocation("matReflectFactor");
    m_matColor = GetUniformLocation("matColor");
}

} // namespace tav
