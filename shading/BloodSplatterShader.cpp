#include "shading/BloodSplatterShader.h"

#include "shading/ScreenQuad.h"
#include "shading/TextureBinding.h"

#include <glm/gtc/type_ptr.hpp>

namespace tav
{

BloodSplatterShader::BloodSplatterShader(GLuint programHandle) : Shader(programHandle)
{
    Bind();
    BloodSplatterShader::LoadUniformLocations();
    Unbind();
}

void BloodSplatterShader::LoadUniformLocations()
{
    m_pMat = GetUniformLocation("pMat");
    m_texSampler0_2D = GetUniformLocation("texSampler0_2D");
}

void BloodSplatterShader::Render(GLuint texture, const glm::mat4& matrix)
{
    glUniformMatrix4fv(m_pMat, 1, GL_FALSE, glm::value_ptr(matrix));
    BindTextureToUnit(m_texSampler0_2D, 0, GL_TEXTURE_2D, texture);
    ScreenQuad::GetFullScreenQuad().Draw();
}

} // namespace tav
