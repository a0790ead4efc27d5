#include "demo/passes/HeatMaskPass.h"

#include "assets/RenderTexture.h"
#include "demo/passes/PassProgram.h"
#include "demo/passes/SceneTargets.h"
#include "engine/GlobalRegistry.h"
#include "engine/PassProfiler.h"
#include "scene/Camera.h"
#include "scene/GameModel.h"
#include "shading/SimpleColorAnimationShader.h"
#include "shading/SimpleColorShader.h"
#include "shading/SimpleNormalShader.h"

namespace tav
{

HeatMaskPass::HeatMaskPass(SceneTargets& targets, GameModel* const& sphere, ModelList staticOccluders,
                           ModelList skinnedOccluders)
    : m_targets(targets), m_sphere(sphere), m_staticOccluders(std::move(staticOccluders)),
      m_skinnedOccluders(std::move(skinnedOccluders))
{
}

void HeatMaskPass::Initialize()
{
    m_normal = FetchPassProgramAs<SimpleNormalShader>("simpleNormal");
    m_color = FetchPassProgramAs<SimpleColorShader>("simpleColor");
    if (!m_skinnedOccluders.IsEmpty())
        m_colorAnimation = FetchPassProgramAs<SimpleColorAnimationShader>("simple color animation");
}

void HeatMaskPass::Run(Camera& camera, double sceneTime)
{
    RenderTexture* mask = m_targets.m_heatMaskRT;
    if (!mask)
        return;
    const GlobalRegistry& registry = GlobalRegistry::GetInstance();
    glViewport(0, 0, mask->GetWidth(), mask->GetHeight());
    mask->Bind();
    mask->Clear();

    const glm::mat4 view = camera.GetViewMatrix();
    const glm::mat4& projection = camera.GetProjectionMatrix();
    // With the sphere out of view the occluders would only write the black of the clear.
    if (!m_sphere || !m_sphere->MayBeInView(projection * view))
    {
        mask->Unbind();
        glViewport(0, 0, registry.m_width, registry.m_height);
        return;
    }
    PassProfiler::Scope profile("heat mask");
    if (m_normal && m_sphere)
    {
        m_normal->Bind();
        m_normal->Render(view, projection, m_sphere->GetGameMeshes(), glm::vec4(1.0f));
        m_normal->Unbind();
    }
    // Black with alpha 0: the occluders only hide the sphere through the depth test.
    const glm::vec4 hidden(0.0f);
    DrawModelGroup(m_color.get(), m_staticOccluders, sceneTime,
                   [&](GameModel& model) { m_color->Render(view, projection, model.GetGameMeshes(), hidden); });
    DrawModelGroup(m_colorAnimation.get(), m_skinnedOccluders, sceneTime,
                   [&](GameModel& model)
                   { m_colorAnimation->Render(view, projection, model.GetGameMeshes(), hidden); });

    mask->Unbind();
    glViewport(0, 0, registry.m_width, registry.m_height);
}

} // namespace tav
