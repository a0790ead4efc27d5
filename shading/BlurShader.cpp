/*
 * Runs one blur pass over the full-screen quad from a source texture and a normal/depth texture.
 * The uniform upload writes to the program in use, so the blur program has to be current.
 */
#include "shading/BlurShader.h"

#include "shading/ScreenQuad.h"

#include <glm/gtc/type_ptr.hpp>

namespace tav
{

BlurShader::BlurShader(const BuiltProgram& program) : Shader(program)
{
    Bind();
    BlurShader::LoadUniformLocations();
    Unbind();
}

void BlurShader::LoadUniformLocations()
{
    m_texSampler0 = m_samplers.Declare("texSampler0", 0, SamplerTable::Kind::Color2D, LookUp());
    m_texSampler1 = m_samplers.Declare("texSampler1", 1, SamplerTable::Kind::Color2D, LookUp());
    m_pixelSize = GetUniformLocation("pixelSize");
}

void BlurShader::Render(GLuint sourceTexture, GLuint normalDepthTexture, const glm::vec2& texelSize)
{
    m_samplers.BindForDraw({{m_texSampler0, sourceTexture}, {m_texSampler1, normalDepthTexture}});
    // One texel in texture coordinates: a 960 by 540 source gives about (0.00104, 0.00185).
    glUniform2fv(m_pixelSize, 1, glm::value_ptr(texelSize));
    ScreenQuad::GetFullScreenQuad().Draw();
}

} // namespace tav
