#include "shading/DebugTextureShader.h"

#include "engine/Diagnostics.h"
#include "shading/ScreenQuad.h"
#include "shading/TextureBinding.h"

#include <glm/gtc/type_ptr.hpp>

namespace tav
{

DebugTextureShader::DebugTextureShader(GLuint programHandle) : Shader(programHandle)
{
    Bind();
    DebugTextureShader::LoadUniformLocations();
    Unbind();
}

void DebugTextureShader::LoadUniformLocations()
{
    m_pMat = GetUniformLocation("pMat");
    m_texSampler0_2D = GetUniformLocation("texSampler0_2D");
    m_texSampler0_Cube = GetUniformLocation("texSampler0_Cube");
    m_colorChannel = GetUniformLocation("colorChannel");
    m_textureType = GetUniformLocation("textureType");
    // The cube sampler lives on unit 1 from the start: both samplers on unit 0 would fail every draw.
    AssignSamplerUnits({{"texSampler0_2D", 0}, {"texSampler0_Cube", 1}});
}

void DebugTextureShader::Render(const glm::mat4& matrix, GLuint texture, int colorChannel, int cube)
{
    glUniformMatrix4fv(m_pMat, 1, GL_FALSE, glm::value_ptr(matrix));
    // The sampler of the other kind reads its placeholder: the program is compiled for both units.
    BindTextureToUnit(m_texSampler0_Cube, 1, GL_TEXTURE_CUBE_MAP, cube != 0 ? texture : 0);
    BindTextureToUnit(m_texSampler0_2D, 0, GL_TEXTURE_2D, cube != 0 ? 0 : texture);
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
