/*
 * Draws one texture over the full-screen quad, placed by the caller's matrix. The program must be
 * in use when Render is called, because its first step writes a uniform.
 */
#include "shading/BloodSplatterShader.h"

#include "shading/ScreenQuad.h"

#include <glm/gtc/type_ptr.hpp>

namespace tav
{

BloodSplatterShader::BloodSplatterShader(const BuiltProgram& program) : Shader(program)
{
    Bind();
    BloodSplatterShader::LoadUniformLocations();
    Unbind();
}

void BloodSplatterShader::LoadUniformLocations()
{
    m_pMat = GetUniformLocation("pMat");
    m_texSampler0_2D = m_samplers.Declare("texSampler0_2D", 0, SamplerTable::Kind::Color2D, LookUp());
}

void BloodSplatterShader::Render(GLuint texture, const glm::mat4& matrix)
{
    glUniformMatrix4fv(m_pMat, 1, GL_FALSE, glm::value_ptr(matrix));
    // Pairs the texture with the slot declared on unit 0.
    m_samplers.BindForDraw({{m_texSampler0_2D, texture}});
    ScreenQuad::GetFullScreenQuad().Draw();
}

} // namespace tav
