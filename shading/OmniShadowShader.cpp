/*
 * Looks up the program's four uniform locations once, at construction, with the program bound for
 * the duration of the lookup.
 */
#include "shading/OmniShadowShader.h"

namespace tav
{

OmniShadowShader::OmniShadowShader(const BuiltProgram& program) : Shader(program)
{
    Bind();
    OmniShadowShader::LoadUniformLocations();
    Unbind();
}

void OmniShadowShader::LoadUniformLocations()
{
    m_lightPos = GetUniformLocation("lightPos");
    m_nearFar = GetUniformLocation("nearFar");
    m_mtMatrix = GetUniformLocation("mtMatrix");
    m_cmMat = GetUniformLocation("cmMat");
}

} // namespace tav
