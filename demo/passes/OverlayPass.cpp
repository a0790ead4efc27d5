/*
 * Draws one texture as a tinted, alpha-blended plane over the bound frame buffer. Initialize has
 * to come first, since it fetches the program and the texture that Run draws with.
 */
#include "demo/passes/OverlayPass.h"

#include "assets/ResourceManager.h"
#include "assets/Texture.h"
#include "demo/passes/PassProgram.h"
#include "engine/PassProfiler.h"
#include "shading/ScreenPlaneShader.h"

#include <GL/glew.h>

#include <utility>

namespace tav
{

OverlayPass::OverlayPass(std::string texture) : m_textureName(std::move(texture)) {}

void OverlayPass::Initialize()
{
    m_screenPlane = FetchPassProgramAs<ScreenPlaneShader>("screen plane");
    m_texture = ResourceManager::GetInstance().GetTexture(m_textureName);
}

void OverlayPass::Run(const glm::vec4& color)
{
    PassProfiler::Scope profile("overlay");
    // Counted before the program check, so a Run that draws nothing is recorded too.
    ++m_receivedRuns;
    m_receivedColor = color;
    if (!m_screenPlane)
        return;
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_screenPlane->Bind();
    m_screenPlane->Render(glm::mat4(1.0f), m_texture ? m_texture->GetHandle() : 0, color);
    m_screenPlane->Unbind();
    // Fixed values, not the caller's earlier state; the blend function stays as set above.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

} // namespace tav
