#include "shading/GodRayShader.h"

#include "shading/ScreenQuad.h"
#include "shading/TextureBinding.h"

#include <glm/gtc/type_ptr.hpp>

namespace tav
{

GodRayShader::GodRayShader(GLuint programHandle) : Shader(programHandle)
{
    Bind();
    GodRayShader::LoadUniformLocations();
    Unbind();
}

void GodRayShader::LoadUniformLocations()
{
    m_pMat = GetUniformLocation("pMat");
    m_viewMat = GetUniformLocation("viewMat");
    m_texSampler0 = GetUniformLocation("texSampler0");
    m_effectOrigin = GetUniformLocation("effectOrigin");
}

void GodRayShader::Render(const glm::mat4& placement, const glm::mat4& viewProjection, GLuint maskTexture,
                          const glm::vec3& effectOrigin)
{
    glUniformMatrix4fv(m_pMat, 1, GL_FALSE, glm::value_ptr(placement));
    glUniformMatrix4fv(m_viewMat, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(m_effectOrigin, 1, glm::value_ptr(effectOrigin));
    BindTextureToUnit(m_texSampler0, 0, GL_TEXTURE_2D, maskTexture);
    ScreenQuad::GetQuarterScreenQuad().Draw();
}

} // namespace tav
