#include "demo/passes/ShadowMapPass.h"

#include "assets/RenderTexture.h"
#include "demo/passes/PassProgram.h"
#include "engine/GlobalRegistry.h"
#include "engine/PassProfiler.h"
#include "scene/GameModel.h"
#include "scene/Lightsource.h"
#include "scene/ShadowCamera.h"
#include "shading/ShadowMapFence.h"
#include "shading/SimpleColorAnimationShader.h"
#include "shading/SimpleColorShader.h"

#include <algorithm>

namespace tav
{

ShadowMapPass::ShadowMapPass(float offsetFactor, float offsetUnits, ModelList skinned, ModelList statics)
    : m_offsetFactor(offsetFactor), m_offsetUnits(offsetUnits), m_skinned(std::move(skinned)),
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
}
} // namespace

void ShadowMapPass::Run(ShadowCamera& shadowCamera, double sceneTime)
{
    RenderTexture* target = shadowCamera.GetRenderTexture();
    if (!target)
        return;

    const glm::mat4 view = shadowCamera.GetViewMatrix();
    const glm::mat4& projection = shadowCamera.GetProjectionMatrix();
    m_key.Clear();
    m_key.Add(m_offsetFactor);
    m_key.Add(m_offsetUnits);
    m_key.Add(view);
    m_key.Add(projection);
    m_key.AddDrawState();
    m_key.AddProgram(m_colorAnimation.get());
    m_key.AddModels(m_skinned, sceneTime, CaptureKey::BoneMatrices);
    m_key.AddProgram(m_color.get());
    m_key.AddModels(m_statics, sceneTime, CaptureKey::Transform);
    auto record = std::find_if(m_records.begin(), m_records.end(),
                               [&](const CaptureRecord& r) { return r.GetTarget() == target; });
    if (record != m_records.end() && record->Holds(*target, m_key))
    {
        LeaveState(*target, m_offsetFactor, m_offsetUnits);
        return;
    }

    PassProfiler::Scope profile("shadow map");
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(m_offsetFactor, m_offsetUnits);
    target->Bind();
    glViewport(0, 0, target->GetWidth(), target->GetHeight());
    glClear(GL_DEPTH_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    // Back faces carry the depth: lit surfaces then do not shadow themselves.
    glCullFace(GL_FRONT);

    const glm::vec4 white(1.0f);
    DrawModelGroup(m_colorAnimation.get(), m_skinned, sceneTime,
                   [&](GameModel& model) { m_colorAnimation->Render(view, projection, model.GetGameMeshes(), white); });
    DrawModelGroup(m_color.get(), m_statics, sceneTime,
                   [&](GameModel& model) { m_color->Render(view, projection, model.GetGameMeshes(), white); });

    LeaveState(*target, m_offsetFactor, m_offsetUnits);
    ShadowMapFence::MarkDrawn();

    if (record == m_records.end())
    {
        if (m_records.size() >= MAX_RECORDS)
            m_records.erase(m_records.begin());
        m_records.emplace_back();
        record = m_records.end() - 1;
    }
    record->Store(*target, m_key);
    ++m_renderCount;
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
