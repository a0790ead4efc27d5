#include "demo/passes/ShadowMapPass.h"

#include "assets/RenderTexture.h"
#include "demo/passes/FrameCaches.h"
#include "demo/passes/PassProgram.h"
#include "demo/passes/ScissorBox.h"
#include "engine/GlobalRegistry.h"
#include "engine/PassProfiler.h"
#include "scene/GameModel.h"
#include "scene/Lightsource.h"
#include "scene/ShadowCamera.h"
#include "scene/WarmUpFrame.h"
#include "shading/ShadowMapFence.h"
#include "shading/SimpleColorAnimationShader.h"
#include "shading/SimpleColorShader.h"

#include <algorithm>

namespace tav
{

ShadowMapPass::ShadowMapPass(const FrameState& frame, float offsetFactor, float offsetUnits, ModelList skinned,
                             ModelList statics)
    : m_frame(frame), m_offsetFactor(offsetFactor), m_offsetUnits(offsetUnits), m_skinned(std::move(skinned)),
      m_statics(std::move(statics))
{
}

void ShadowMapPass::Initialize()
{
    if (!m_skinned.IsEmpty())
        m_colorAnimation = FetchPassProgramAs<SimpleColorAnimationShader>("simple color animation");
    m_color = FetchPassProgramAs<SimpleColorShader>("simpleColor");
}

namespace
{
/// Maps a pass keeps a record of; more (scenes switched back and forth) drop the oldest.
constexpr size_t MAX_RECORDS = 8;

/// The state a drawing leaves behind.
void LeaveState(const RenderTexture& target, float offsetFactor, float offsetUnits)
{
    const GlobalRegistry& registry = GlobalRegistry::GetInstance();
    glPolygonOffset(offsetFactor, offsetUnits);
    glDisable(GL_POLYGON_OFFSET_FILL);
    target.Unbind();
    glViewport(0, 0, registry.m_width, registry.m_height);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glCullFace(GL_BACK);
    glDisable(GL_DEPTH_CLAMP);
}
} // namespace

void ShadowMapPass::MakeStaticsKey(CaptureKey& key, const glm::mat4& view, const glm::mat4& projection,
                                   double sceneTime) const
{
    key.Clear();
    key.Add(m_offsetFactor);
    key.Add(m_offsetUnits);
    key.Add(view);
    key.Add(projection);
    key.AddFrameState(m_frame);
    key.AddProgram(m_color.get());
    key.AddModels(m_statics, sceneTime, CaptureKey::Transform);
}

void ShadowMapPass::DrawSkinned(const glm::mat4& view, const glm::mat4& projection, double sceneTime)
{
    const glm::vec4 white(1.0f);
    DrawModelGroup(m_colorAnimation.get(), m_skinned, sceneTime,
                   [&](GameModel& model) { m_colorAnimation->Render(view, projection, model.GetGameMeshes(), white); });
}

void ShadowMapPass::DrawStatics(const glm::mat4& view, const glm::mat4& projection, double sceneTime)
{
    const glm::vec4 white(1.0f);
    DrawModelGroup(m_color.get(), m_statics, sceneTime,
                   [&](GameModel& model) { m_color->Render(view, projection, model.GetGameMeshes(), white); });
}

bool ShadowMapPass::DrawOverKeptStatics(MapRecord& record, const RenderTexture& target, bool untouched,
                                        const glm::mat4& view, const glm::mat4& projection, double sceneTime)
{
    // Worth it only where something moves over statics that stand still.
    if (!FrameCaches::On() || !m_keepsStatics || !m_color || !m_colorAnimation || !m_skinned.AnyAt(sceneTime) || !m_statics.AnyAt(sceneTime))
        return false;
    // Statics that moved since the last drawing (or a shadow camera that did) are drawn with
    // the rest: they are kept only once they stand still from one drawing to the next.
    if (record.staticsKey.GetBytes().empty() || record.staticsKey != m_staticsKey)
    {
        record.staticsKey.Swap(m_staticsKey);
        record.staticsKept = false;
        return false;
    }

    const int width = target.GetWidth();
    const int height = target.GetHeight();
    const ClipBox::PixelRect wholeMap{0, 0, width, height};
    bool mapHoldsStatics = untouched && record.overKeptStatics;
    if (!record.staticsKept || !record.statics || !record.statics->Fits(target))
    {
        if (!record.statics || !record.statics->Fits(target))
            record.statics = KeptDepthLayer::Create(width, height);
        if (!record.statics)
        {
            m_keepsStatics = false;
            return false;
        }
        // In the state the map is drawn in; the layer has the map's size, so its viewport too.
        record.statics->BeginDrawing();
        DrawStatics(view, projection, sceneTime);
        target.Bind();
        record.staticsKept = true;
        mapHoldsStatics = false;
        ++m_staticsRenderCount;
    }

    // Where the skinned models can draw this time; a model without bounds can draw anywhere.
    ClipBox::ScreenReach reach;
    bool bounded = true;
    const glm::mat4 clipFromWorld = projection * view;
    m_skinned.ForEach(sceneTime, [&](GameModel& model)
                      { bounded = bounded && model.AddPosedToScreenReach(clipFromWorld, reach); });
    const ClipBox::PixelRect skinnedPixels = bounded ? ClipBox::CoveredPixels(reach, width, height) : wholeMap;

    // Outside what the skinned models covered last time the map still holds the statics.
    const ClipBox::PixelRect restored = mapHoldsStatics ? skinnedPixels.United(record.skinnedPixels) : wholeMap;
    if (!record.statics->CopyInto(restored, target))
    {
        // A map the layer cannot be copied into is drawn whole from now on.
        m_keepsStatics = false;
        record.statics.reset();
        record.staticsKept = false;
        return false;
    }
    if (!skinnedPixels.IsEmpty())
    {
        ScissorBox scissor(m_frame);
        scissor.Confine(skinnedPixels.x0, skinnedPixels.y0, skinnedPixels.GetWidth(), skinnedPixels.GetHeight());
        DrawSkinned(view, projection, sceneTime);
    }
    record.overKeptStatics = true;
    record.skinnedPixels = skinnedPixels;
    m_lastDrawnPixels = static_cast<int64_t>(restored.GetWidth()) * restored.GetHeight();
    return true;
}

const PassInput& ShadowMapPass::GetReceived(size_t back) const
{
    if (back >= KEPT_INPUTS || back >= m_receivedRuns)
        return m_noInput;
    return m_received[(m_receivedRuns - back) % KEPT_INPUTS];
}

void ShadowMapPass::Run(ShadowCamera& shadowCamera, double sceneTime)
{
    RenderTexture* target = shadowCamera.GetRenderTexture();
    ++m_receivedRuns;
    PassInput& input = m_received[m_receivedRuns % KEPT_INPUTS];
    input.runs = m_receivedRuns;
    input.camera = &shadowCamera;
    input.sceneTime = sceneTime;
    input.target = target;
    if (!target)
        return;

    const glm::mat4 view = shadowCamera.GetViewMatrix();
    const glm::mat4& projection = shadowCamera.GetProjectionMatrix();
    // The map shows the statics as the camera sees them, and the skinned models in their poses.
    MakeStaticsKey(m_staticsKey, view, projection, sceneTime);
    m_key = m_staticsKey;
    m_key.AddProgram(m_colorAnimation.get());
    m_key.AddModels(m_skinned, sceneTime, CaptureKey::BoneMatrices);
    auto record = std::find_if(m_records.begin(), m_records.end(),
                               [&](const MapRecord& r) { return r.capture.GetTarget() == target; });
    if (FrameCaches::On() && record != m_records.end() && record->capture.Holds(*target, m_key))
    {
        LeaveState(*target, m_offsetFactor, m_offsetUnits);
        return;
    }
    if (record == m_records.end())
    {
        if (m_records.size() >= MAX_RECORDS)
            m_records.erase(m_records.begin());
        m_records.emplace_back();
        record = m_records.end() - 1;
    }
    // Binding the map below counts as touching it.
    const bool untouched = record->capture.Untouched(*target);

    PassProfiler::Scope profile("shadow map");
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(m_offsetFactor, m_offsetUnits);
    target->Bind();
    glViewport(0, 0, target->GetWidth(), target->GetHeight());
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    // Back faces carry the depth: lit surfaces then do not shadow themselves.
    glCullFace(GL_FRONT);
    // A sun's map keeps what lies nearer the light than its box at the near depth: a wall in
    // front of the near plane still shades what is behind it.
    if (shadowCamera.m_projectionType == ProjectionType_Orthographic)
        glEnable(GL_DEPTH_CLAMP);

    if (!DrawOverKeptStatics(*record, *target, untouched, view, projection, sceneTime))
    {
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawSkinned(view, projection, sceneTime);
        DrawStatics(view, projection, sceneTime);
        record->overKeptStatics = false;
        m_lastDrawnPixels = static_cast<int64_t>(target->GetWidth()) * target->GetHeight();
    }

    LeaveState(*target, m_offsetFactor, m_offsetUnits);
    ShadowMapFence::MarkDrawn();
    record->capture.Store(*target, m_key);
    ++m_renderCount;
    // The first frame after a warm-up reads the maps as a scene's first frame finds them (passes
    // before this one read last frame's map): at the far depth, as they were made. Whatever
    // reads the map in the warm-up frame itself compiles the same for any depths.
    if (WarmUpFrame::Active())
        ClearToFarDepth(&shadowCamera);
}

void ShadowMapPass::ClearToFarDepth(ShadowCamera* shadowCamera)
{
    RenderTexture* target = shadowCamera ? shadowCamera->GetRenderTexture() : nullptr;
    if (!target)
        return;
    target->Bind();
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    target->Unbind();
    ShadowMapFence::MarkDrawn();
}

void ShadowMapPass::ClearShadowMaps(Lightsource& light)
{
    for (size_t i = 0; i < light.GetShadowCameraCount(); ++i)
        ClearToFarDepth(light.GetShadowCamera(i));
}

} // namespace tav
