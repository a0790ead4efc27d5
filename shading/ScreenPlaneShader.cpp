#include "shading/ScreenPlaneShader.h"

#include "shading/ScreenQuad.h"
#include "shading/TextureBinding.h"

#include <glm/gtc/type_ptr.hpp>

namespace tav
{

ScreenPlaneShader::ScreenPlaneShader(GLuint programHandle) : Shader(programHandle)
{
    Bind();
    ScreenPlaneShader::LoadUniformLocations();
    Unbind();
}

void ScreenPlaneShader::LoadUniformLocations()
{
    m_pMat = GetUniformLocation("pMat");
    m_texSampler0 = GetUniformLocation("texSampler0");
    m_color = GetUniformLocation("color");
}

void ScreenPlaneShader::Render(const glm::mat4& matrix, GLuint texture, const glm::vec4& color)
{
    glUniformMatrix4fv(m_pMat, 1, GL_FALSE, glm::value_ptr(matrix));
    glUniform4fv(m_color, 1, glm::value_ptr(color));
    BindTextureToUnit(m_texSampler0, 0, GL_TEXTURE_2D, texture);
    ScreenQuad::GetFullScreenQuad().Draw();
}

} // namespace tav
