/*
 * Draws the quarter-screen quad with locations looked up once at construction; Render binds no
 * program itself, so the caller must have made this one current before its uniforms are set.
 */
#include "shading/GodRayShader.h"

#include "shading/ScreenQuad.h"

#include <glm/gtc/type_ptr.hpp>

namespace tav
{

GodRayShader::GodRayShader(const BuiltProgram& program) : Shader(program)
{
    Bind();
    // The qualified name pins the call to this class's version; a derived override could not be
    // reached from here anyway.
    GodRayShader::LoadUniformLocations();
    Unbind();
}

void GodRayShader::LoadUniformLocations()
{
    m_pMat = GetUniformLocation("pMat");
    m_viewMat = GetUniformLocation("viewMat");
    m_texSampler0 = m_samplers.Declare("texSampler0", 0, SamplerTable::Kind::Color2D, LookUp());
    m_effectOrigin = GetUniformLocation("effectOrigin");
}

void GodRayShader::Render(const glm::mat4& placement, const glm::mat4& viewProjection, GLuint maskTexture,
                          const glm::vec3& effectOrigin)
{
    glUniformMatrix4fv(m_pMat, 1, GL_FALSE, glm::value_ptr(placement));
    glUniformMatrix4fv(m_viewMat, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(m_effectOrigin, 1, glm::value_ptr(effectOrigin));
    m_samplers.BindForDraw({{m_texSampler0, maskTexture}});
    ScreenQuad::GetQuarterScreenQuad().Draw();
}

} // namespace tav
