/*
 * Draws those of the scene's texts that exist and are not empty at the moment of the call, under a
 * single bind of the shader. The entries point at the scene's own pointers, which must therefore
 * outlive the pass.
 */
#include "demo/passes/TextPass.h"

#include "demo/passes/PassProgram.h"
#include "effects/Text.h"
#include "engine/PassProfiler.h"
#include "shading/TextShader.h"

#include <algorithm>

namespace tav
{

namespace
{
// Only the owned Text may be missing; the entry itself is dereferenced unchecked and must not be
// null.
bool IsShown(const std::unique_ptr<Text>* text)
{
    return *text && !(*text)->GetText().empty();
}
} // namespace

TextPass::TextPass(std::initializer_list<const std::unique_ptr<Text>*> texts) : m_texts(texts) {}

void TextPass::Initialize()
{
    m_textShader = FetchPassProgramAs<TextShader>("text");
}

void TextPass::Run(const glm::mat4& viewProjection)
{
    PassProfiler::Scope profile("text");
    if (!m_textShader || std::none_of(m_texts.begin(), m_texts.end(), IsShown))
        return;
    m_textShader->Bind();
    for (const std::unique_ptr<Text>* text : m_texts)
        if (IsShown(text))
        {
            m_textShader->Render(viewProjection, **text, false);
            ++m_drawCount;
        }
    m_textShader->Unbind();
}

} // namespace tav
