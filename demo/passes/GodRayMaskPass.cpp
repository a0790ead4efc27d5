/*
 * Draws the picture the god rays are taken from: a target cleared to white, then the skybox, then
 * groups of models in flat colours. Run sends statics and skinned models through the same
 * DrawGroups template, each with its own program, which is bound once per kind and not at all when
 * no group has a model at that time. Initialize must have run before, since DrawGroups silently
 * skips a null program.
 */
#include "demo/passes/GodRayMaskPass.h"

#include "assets/RenderTexture.h"
#include "demo/passes/PassProgram.h"
#include "demo/passes/SceneTargets.h"
#include "engine/GlobalRegistry.h"
#include "engine/PassProfiler.h"
#include "scene/Camera.h"
#include "scene/GameModel.h"
#include "shading/SimpleColorAnimationShader.h"
#include "shading/SimpleColorShader.h"
#include "shading/Skybox.h"

namespace tav
{

namespace
{
bool AnyAt(const std::vector<ColoredModels>& groups, double t)
{
    for (const ColoredModels& group : groups)
        if (group.models.AnyAt(t))
            return true;
    return false;
}

/// Binds the program once around every group that has a model to draw.
template <class T>
void DrawGroups(T* program, const std::vector<ColoredModels>& groups, double t, const glm::mat4& view,
                const glm::mat4& projection)
{
    if (!program || !AnyAt(groups, t))
        return;
    program->Bind();
    for (const ColoredModels& group : groups)
        group.models.ForEach(t, [&](GameModel& model)
                             { program->Render(view, projection, model.GetGameMeshes(), group.color); });
    program->Unbind();
}
} // namespace

// m_skybox refers to the caller's pointer variable instead of copying it, so Run sees a skybox
// that is set or replaced later; that variable must outlive the pass.
GodRayMaskPass::GodRayMaskPass(SceneTargets& targets, Skybox* const& skybox, std::vector<ColoredModels> statics,
                               std::vector<ColoredModels> skinned)
    : m_targets(targets), m_skybox(skybox), m_statics(std::move(statics)), m_skinned(std::move(skinned))
{
}

void GodRayMaskPass::Initialize()
{
    m_color = FetchPassProgramAs<SimpleColorShader>("simpleColor");
    // With no skinned groups the pointer stays null, which DrawGroups accepts.
    if (!m_skinned.empty())
        m_colorAnimation = FetchPassProgramAs<SimpleColorAnimationShader>("simple color animation");
}

void GodRayMaskPass::Run(Camera& camera, double sceneTime)
{
    PassProfiler::Scope profile("god-ray mask");
    RenderTexture* mask = m_targets.GetGodRayMaskRT();
    // Recorded ahead of the null check, so runs also counts calls that found no mask target.
    ++m_received.runs;
    m_received.camera = &camera;
    m_received.sceneTime = sceneTime;
    m_received.target = mask;
    if (!mask)
        return;
    mask->Bind();
    glViewport(0, 0, mask->GetWidth(), mask->GetHeight());
    // White where nothing is drawn: such a pixel shines like the sky.
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (m_skybox)
        m_skybox->Draw(camera);
    const glm::mat4 view = camera.GetViewMatrix();
    const glm::mat4& projection = camera.GetProjectionMatrix();
    DrawGroups(m_color.get(), m_statics, sceneTime, view, projection);
    DrawGroups(m_colorAnimation.get(), m_skinned, sceneTime, view, projection);

    mask->Unbind();
    const GlobalRegistry& registry = GlobalRegistry::GetInstance();
    glViewport(0, 0, registry.m_width, registry.m_height);
}

} // namespace tav
