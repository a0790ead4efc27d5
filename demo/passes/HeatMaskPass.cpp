#include "demo/passes/HeatMaskPass.h"

#include "assets/RenderTexture.h"
#include "demo/passes/FrameCaches.h"
#include "demo/passes/PassProgram.h"
#include "demo/passes/ScissorBox.h"
#include "demo/passes/SceneTargets.h"
#include "engine/GlobalRegistry.h"
#include "engine/PassProfiler.h"
#include "scene/Camera.h"
#include "scene/ClipBox.h"
#include "scene/GameModel.h"
#include "shading/SimpleColorAnimationShader.h"
#include "shading/SimpleColorShader.h"
#include "shading/SimpleNormalShader.h"

namespace tav
{

HeatMaskPass::HeatMaskPass(SceneTargets& targets, const FrameState& frame, GameModel* const& sphere,
                           ModelList staticOccluders, ModelList skinnedOccluders)
    : m_targets(targets), m_frame(frame), m_sphere(sphere), m_staticOccluders(std::move(staticOccluders)),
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

bool HeatMaskPass::ConfineToSphere(const RenderTexture& mask, glm::mat4& cullVolume, ScissorBox& scissor) const
{
    ClipBox::ScreenReach reach;
    if (!m_sphere->AddToScreenReach(cullVolume, reach))
        return true; // no bounds: the occluders are drawn over the whole mask
    // The pixels the sphere's boxes cover, one more on each side for the rounding of its edges.
    const int width = mask.GetWidth();
    const int height = mask.GetHeight();
    const ClipBox::PixelRect pixels = ClipBox::CoveredPixels(reach, width, height);
    scissor.Confine(pixels.x0, pixels.y0, pixels.GetWidth(), pixels.GetHeight());
    cullVolume = ClipBox::SubVolume(cullVolume, ClipBox::NdcOfPixel(pixels.x0, pixels.y0, width, height),
                                    ClipBox::NdcOfPixel(pixels.x1, pixels.y1, width, height));
    return true;
}

void HeatMaskPass::Run(Camera& camera, double sceneTime)
{
    RenderTexture* mask = m_targets.GetHeatMaskRT();
    ++m_received.runs;
    m_received.camera = &camera;
    m_received.sceneTime = sceneTime;
    m_received.target = mask;
    if (!mask)
        return;
    const GlobalRegistry& registry = GlobalRegistry::GetInstance();
    const glm::mat4 view = camera.GetViewMatrix();
    const glm::mat4& projection = camera.GetProjectionMatrix();
    // With the sphere out of view the mask is all black: the occluders would only write the
    // black of the clear. A mask this pass left black, untouched since, is left as it is.
    const bool sphereInView = m_sphere && m_sphere->MayBeInView(projection * view);
    if (FrameCaches::On() && !sphereInView && m_clearedVersion != 0 && mask->GetContentVersion() == m_clearedVersion)
    {
        mask->Unbind();
        glViewport(0, 0, registry.m_width, registry.m_height);
        return;
    }
    glViewport(0, 0, mask->GetWidth(), mask->GetHeight());
    mask->Bind();
    mask->Clear();
    m_clearedVersion = 0;
    if (!sphereInView)
    {
        m_clearedVersion = mask->GetContentVersion();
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
    // Black with alpha 0: the occluders only hide the sphere through the depth test. Outside the
    // sphere's pixels they would write the black of the clear over itself (the mask keeps no
    // alpha): there they are left out.
    glm::mat4 cullVolume = projection * view;
    ScissorBox scissor(m_frame);
    if (!m_confinesOccluders || !FrameCaches::On() || ConfineToSphere(*mask, cullVolume, scissor))
    {
        const glm::vec4 hidden(0.0f);
        DrawModelGroup(m_color.get(), m_staticOccluders, sceneTime,
                       [&](GameModel& model)
                       { m_color->Render(view, projection, model.GetGameMeshes(), hidden, &cullVolume); });
        DrawModelGroup(m_colorAnimation.get(), m_skinnedOccluders, sceneTime,
                       [&](GameModel& model)
                       { m_colorAnimation->Render(view, projection, model.GetGameMeshes(), hidden, &cullVolume); });
    }

    mask->Unbind();
    glViewport(0, 0, registry.m_width, registry.m_height);
}

} // namespace tav
