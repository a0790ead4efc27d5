/*
 * Draws text as indexed triangles textured from a font atlas. Bind sets the blending state for a
 * whole group, Render is called per text, and Unbind ends the group. Render builds missing
 * geometry, then sets colour, atlas and transform before the draw.
 */
#include "shading/TextShader.h"

#include "assets/Font.h"
#include "assets/Texture.h"
#include "effects/Text.h"
#include "engine/GlobalRegistry.h"
#include "engine/Log.h"

#include <glm/gtc/type_ptr.hpp>

namespace tav
{

TextShader::TextShader(const BuiltProgram& program) : Shader(program)
{
    // Looked up without warnings: a text program may leave some unused. Bound without the
    // class's Bind, which sets the blending of a group of texts.
    m_perspectiveViewModel = GetOptionalUniformLocation("perspectiveViewModel");
    m_fontColor = GetOptionalUniformLocation("fontColor");
    Shader::Bind();
    m_texSampler = m_samplers.Declare("texSampler", 0, SamplerTable::Kind::Color2D, OptionalLookUp());
    Shader::Unbind();
}

TextShader::~TextShader()
{
    LogInfo("Destructor of TextShader");
}

void TextShader::Bind()
{
    if (m_programHandle == 0)
        LogError("m_programHandle == 0 in Shader::Bind");
    glUseProgram(ProgramToUse());
    glEnable(GL_BLEND);
    // A texel of alpha 0.25 gives a quarter of the text's colour and three quarters of what was
    // there.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // Without depth writes, the transparent parts of one glyph quad cannot hide whatever is drawn
    // behind it later.
    glDepthMask(GL_FALSE);
}

void TextShader::Unbind()
{
    // Sets fixed values, not those Bind found; a caller that had blending on or culling off must
    // set them again.
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glUseProgram(0);
}

void TextShader::Render(const glm::mat4& matrix, Text& text, bool aspectCorrection)
{
    if (!text.IsBuilt())
        text.BuildGeometry();
    glUniform4fv(m_fontColor, 1, glm::value_ptr(text.GetColor()));
    GLuint atlas = 0;
    if (text.GetFont() && text.GetFont()->GetTexture())
        atlas = text.GetFont()->GetTexture()->GetHandle();
    m_samplers.BindForDraw({{m_texSampler, atlas}});

    glm::mat4 transform = matrix * text.GetTransform();
    // Multiplied on the right, so the text is narrowed along its own x axis before its transform
    // and the caller's matrix apply.
    if (aspectCorrection)
        transform = transform * AspectCorrectionMatrix();
    glUniformMatrix4fv(m_perspectiveViewModel, 1, GL_FALSE, glm::value_ptr(transform));

    glBindVertexArray(text.GetVertexArray());
    glDrawElements(GL_TRIANGLES, text.GetIndexCount(), GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
}

glm::mat4 TextShader::AspectCorrectionMatrix()
{
    glm::mat4 correction(1.0f);
    correction[0] *= GlobalRegistry::GetInstance().m_inverseAspect;
    return correction;
}

} // namespace tav
