/*
 * Draws the window panes textured with the mirror target's colour, so that target has to be filled
 * before Run. The model is looked up through the scene's pointer at each Run and may be null.
 */
#include "demo/passes/WindowPanePass.h"

#include "demo/passes/PassProgram.h"
#include "demo/passes/SceneTargets.h"
#include "engine/PassProfiler.h"
#include "scene/Camera.h"
#include "scene/GameModel.h"
#include "shading/WindowShader.h"

#include <GL/glew.h>

namespace tav
{

// The reference is kept, not the pointer's value, so the caller's pointer variable must outlive
// the pass.
WindowPanePass::WindowPanePass(SceneTargets& targets, GameModel* const& windows)
    : m_targets(targets), m_windows(windows)
{
}

void WindowPanePass::Initialize()
{
    m_window = FetchPassProgramAs<WindowShader>("window");
}

void WindowPanePass::Run(Camera& camera)
{
    PassProfiler::Scope profile("window panes");
    const RenderTexture* mirrored = m_targets.GetMirrorRT();
    ++m_received.runs;
    m_received.camera = &camera;
    m_received.source = mirrored;
    // Returning here needs no restoring, as depth writes are not yet switched off.
    if (!m_window || !m_windows)
        return;
    // The panes lie in front of what the mirror shows: they must not hide later transparent draws.
    glDepthMask(GL_FALSE);
    m_window->Bind();
    m_window->Render(camera.GetViewMatrix(), camera.GetProjectionMatrix(), m_windows->GetGameMeshes(),
                     SceneTargets::ColorTextureOf(mirrored));
    m_window->Unbind();
    glDepthMask(GL_TRUE);
}

} // namespace tav
