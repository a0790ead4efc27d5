#include "shading/BlurShader.h"

#include "shading/ScreenQuad.h"
#include "shading/TextureBinding.h"

#include <glm/gtc/type_ptr.hpp>

namespace tav
{

BlurShader::BlurShader(GLuint programHandle) : Shader(programHandle)
{
    Bind();
    BlurShader::LoadUniformLocations();
    Unbind();
}

void BlurShader::LoadUniformLocations()
{
    m_texSampler0 = GetUniformLocation("texSampler0");
    m_texSampler1 = GetUniformLocation("texSampler1");
    m_pixelSize = GetUniformLocation("pixelSize");
    AssignSamplerUnits({{"texSampler0", 0}, {"texSampler1", 1}});
}

void BlurShader::Render(GLuint sourceTexture, GLuint normalDepthTexture, const glm::vec2& texelSize)
{
    BindTextureToUnit(m_texSampler0, 0, GL_TEXTURE_2D, sourceTexture);
    BindTextureToUnit(m_texSampler1, 1, GL_TEXTURE_2D, normalDepthTexture);
    glUniform2fv(m_pixelSize, 1, glm::value_ptr(texelSize));
    ScreenQuad::GetFullScreenQuad().Draw();
}

} // namespace tav
