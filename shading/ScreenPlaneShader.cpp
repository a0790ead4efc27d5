/*
 * Draws one tinted texture over the shared full-screen quad; Render sets uniforms without binding
 * the program, so the caller binds it first.
 */
#include "shading/ScreenPlaneShader.h"

#include "shading/ScreenQuad.h"

#include <glm/gtc/type_ptr.hpp>

namespace tav
{

ScreenPlaneShader::ScreenPlaneShader(const BuiltProgram& program) : Shader(program)
{
    Bind();
    // The program is bound around this call because declaring a sampler writes its unit into the
    // bound program.
    ScreenPlaneShader::LoadUniformLocations();
    Unbind();
}

void ScreenPlaneShader::LoadUniformLocations()
{
    m_pMat = GetUniformLocation("pMat");
    m_texSampler0 = m_samplers.Declare("texSampler0", 0, SamplerTable::Kind::Color2D, LookUp());
    m_color = GetUniformLocation("color");
}

void ScreenPlaneShader::Render(const glm::mat4& matrix, GLuint texture, const glm::vec4& color)
{
    glUniformMatrix4fv(m_pMat, 1, GL_FALSE, glm::value_ptr(matrix));
    glUniform4fv(m_color, 1, glm::value_ptr(color));
    m_samplers.BindForDraw({{m_texSampler0, texture}});
    ScreenQuad::GetFullScreenQuad().Draw();
}

} // namespace tav
