#include "shading/DebugTextureShader.h"

#include "engine/Diagnostics.h"
#include "shading/ScreenQuad.h"

#include <glm/gtc/type_ptr.hpp>

namespace tav
{

DebugTextureShader::DebugTextureShader(const BuiltProgram& program) : Shader(program)
{
    Bind();
    DebugTextureShader::LoadUniformLocations();
    Unbind();
}

void DebugTextureShader::LoadUniformLocations()
{
    m_pMat = GetUniformLocation("pMat");
    // The cube sampler lives on unit 1 from the start: both samplers on unit 0 would fail every draw.
    m_texSampler0_2D = m_samplers.Declare("texSampler0_2D", 0, SamplerTable::Kind::Color2D, LookUp());
    m_texSampler0_Cube = m_samplers.Declare("texSampler0_Cube", 1, SamplerTable::Kind::ColorCube, LookUp());
    m_colorChannel = GetUniformLocation("colorChannel");
    m_textureType = GetUniformLocation("textureType");
}

void DebugTextureShader::Render(const glm::mat4& matrix, GLuint texture, int colorChannel, int cube)
{
    glUniformMatrix4fv(m_pMat, 1, GL_FALSE, glm::value_ptr(matrix));
    // The sampler of the other kind reads its placeholder: the program is compiled for both units.
    m_samplers.BindForDraw({{cube != 0 ? m_texSampler0_Cube : m_texSampler0_2D, texture}});
    glUniform1i(m_colorChannel, colorChannel);
    glUniform1i(m_textureType, cube);

    const ScreenQuad& quad = ScreenQuad::GetQuarterScreenQuad();
    glBindVertexArray(quad.GetVertexArray());
    CheckGLError("DebugTextureShader::Render before the draw");
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    CheckGLError("DebugTextureShader::Render after the draw");
    glBindVertexArray(0);
    CheckGLError("DebugTextureShader::Render after unbinding");
}

} // namespace tav
