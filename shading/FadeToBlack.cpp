/*
 * Looks up the matrix and opacity uniforms while the program is bound, then leaves it unbound.
 */
#include "shading/FadeToBlack.h"

namespace tav
{

FadeToBlack::FadeToBlack(const BuiltProgram& program) : Shader(program)
{
    Bind();
    FadeToBlack::LoadUniformLocations();
    Unbind();
}

void FadeToBlack::LoadUniformLocations()
{
    m_pMat = GetUniformLocation("pMat");
    m_alpha = GetUniformLocation("alpha");
}

} // namespace tav
