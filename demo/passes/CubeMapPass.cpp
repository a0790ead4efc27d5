#include "demo/passes/CubeMapPass.h"

#include "assets/RenderTexture.h"
#include "assets/Texture.h"
#include "demo/passes/CubeFaceLayers.h"
#include "demo/passes/FetchedPrograms.h"
#include "demo/passes/FrameCaches.h"
#include "demo/passes/LitDraws.h"
#include "demo/passes/PassProgram.h"
#include "demo/passes/SceneTargets.h"
#include "engine/GlobalRegistry.h"
#include "engine/PassProfiler.h"
#include "scene/Camera.h"
#include "scene/GameModel.h"
#include "shading/CubeMapBlinnPhong.h"
#include "shading/CubeMapCreatorAniShader.h"
#include "shading/CubeMapCreatorShader.h"

namespace tav
{

CubeMapPass::CubeMapPass(SceneTargets& targets, const FrameState& frame, Kind kind, ModelList skinned,
                         ModelList statics)
    : m_targets(targets), m_frame(frame), m_kind(kind), m_skinned(std::move(skinned)), m_statics(std::move(statics))
{
}

CubeMapPass::~CubeMapPass() = default;

void CubeMapPass::Initialize()
{
    if (m_kind == Kind::Lit)
    {
        m_lit = FetchPassProgramAs<CubeMapBlinnPhong>("cube map blinn");
        FetchedPrograms::NoteLitPass(*this);
        return;
    }
    if (!m_skinned.IsEmpty())
        m_unlitAnimation = FetchPassProgramAs<CubeMapCreatorAniShader>("cube map creator animation");
    m_unlit = FetchPassProgramAs<CubeMapCreatorShader>("cube map creator");
}

void CubeMapPass::ReportLitDraws(double, const LightData& handed, LitDraws& draws) const
{
    if (m_kind == Kind::Lit && !m_statics.IsEmpty())
        draws.Add(m_lit.get(), handed);
}

void CubeMapPass::Run(const glm::vec3& centre, Camera& camera, const LightData& lights, double sceneTime)
{
    // No viewer: the lit capture is shown in a mirror, whose view the camera does not tell.
    Capture(centre, &camera, &lights, nullptr, sceneTime);
}

void CubeMapPass::Run(const glm::vec3& centre, double sceneTime)
{
    Capture(centre, nullptr, nullptr, nullptr, sceneTime);
}

void CubeMapPass::Run(const glm::vec3& centre, Camera& viewer, double sceneTime)
{
    Capture(centre, nullptr, nullptr, &viewer, sceneTime);
}

ModelList CubeMapPass::GetReaders() const
{
    return m_targets.GetCubeMapReaders();
}

bool CubeMapPass::AnyReaderInSight(Camera& viewer, double sceneTime) const
{
    if (m_targets.IsCubeMapSeenThroughOtherViews())
        return true;
    const glm::mat4 clipFromWorld = viewer.GetProjectionMatrix() * viewer.GetViewMatrix();
    bool seen = false;
    GetReaders().ForEach(sceneTime, [&](GameModel& model) { seen = seen || model.MayBeInView(clipFromWorld); });
    return seen;
}

void CubeMapPass::MakeKey(CaptureKey& key, const RenderTexture& target, const glm::vec3& centre, Camera* camera,
                          const LightData* lights, double sceneTime) const
{
    key.Clear();
    key.Add(static_cast<int32_t>(m_kind));
    key.Add(centre);
    key.Add(target.GetClearColor());
    const std::shared_ptr<Texture>& clear = target.GetClearTexture();
    key.Add(static_cast<const void*>(clear.get()));
    key.Add(clear ? clear->GetHandle() : 0u);
    key.AddFrameState(m_frame);
    if (m_kind == Kind::Lit)
    {
        key.AddProgram(m_lit.get());
        // The lights are shaded in the camera's view space.
        key.Add(camera->GetViewMatrix());
        key.Add(camera->GetProjectionMatrix());
        if (m_lit)
            key.AddLights(*lights, *m_lit);
        key.AddModels(m_statics, sceneTime, CaptureKey::LitMaterial);
        return;
    }
    key.AddProgram(m_unlitAnimation.get());
    key.AddModels(m_skinned, sceneTime, CaptureKey::DiffuseTexture | CaptureKey::BoneMatrices);
    key.AddProgram(m_unlit.get());
    key.AddModels(m_statics, sceneTime, CaptureKey::DiffuseTexture);
}

void CubeMapPass::MakeStaticsKey(CaptureKey& key, const RenderTexture& target, const glm::vec3& centre,
                                 double sceneTime) const
{
    key.Clear();
    key.Add(centre);
    key.Add(target.GetClearColor());
    key.AddFrameState(m_frame);
    key.AddProgram(m_unlit.get());
    key.AddModels(m_statics, sceneTime, CaptureKey::DiffuseTexture);
}

const CubeFaceLayers* CubeMapPass::KeptStatics(const RenderTexture& target, const glm::vec3& centre, double sceneTime)
{
    // Worth it only where something is drawn over the statics: skinned models that move while the
    // set stands still. A clear texture would have to be kept with them; no capture has both.
    if (!FrameCaches::On() || !m_keepsStatics || m_kind != Kind::Unlit || !m_unlit || target.GetClearTexture() ||
        !m_skinned.AnyAt(sceneTime) || !m_statics.AnyAt(sceneTime))
        return nullptr;
    if (!m_keptStatics || !m_keptStatics->Fits(target))
    {
        m_keptStaticsKey.Clear();
        m_keptStatics = CubeFaceLayers::Create(target.GetWidth(), target.GetColorInternalFormat());
        if (!m_keptStatics)
        {
            m_keepsStatics = false;
            return nullptr;
        }
    }
    MakeStaticsKey(m_staticsKey, target, centre, sceneTime);
    if (m_keptStaticsKey.GetBytes().empty() || m_staticsKey != m_keptStaticsKey)
    {
        m_keptStatics->BeginDrawing(target);
        const glm::vec4 white(1.0f);
        DrawModelGroup(m_unlit.get(), m_statics, sceneTime,
                       [&](GameModel& model) { m_unlit->Render(centre, model.GetGameMeshes(), white); });
        m_keptStaticsKey.Swap(m_staticsKey);
        ++m_staticsRenderCount;
    }
    return m_keptStatics.get();
}

void CubeMapPass::Capture(const glm::vec3& centre, Camera* camera, const LightData* lights, Camera* viewer,
                          double sceneTime)
{
    RenderTexture* target = m_targets.GetCubeMapRT();
    ++m_received.runs;
    m_received.camera = camera ? camera : viewer;
    m_received.sceneTime = sceneTime;
    m_received.hasLights = lights != nullptr;
    m_received.lights = lights ? *lights : LightData();
    m_received.target = target;
    m_receivedCentre = centre;
    if (!target)
        return;
    // The lit kind shades with the camera and the lights; without them it cannot draw.
    if (m_kind == Kind::Lit && (!camera || !lights))
        return;
    const GlobalRegistry& registry = GlobalRegistry::GetInstance();
    // The state a drawing leaves behind, for the Runs that draw nothing.
    auto leaveState = [&]
    {
        target->Unbind();
        const glm::vec4& clearColor = target->GetClearColor();
        glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
        glViewport(0, 0, registry.m_width, registry.m_height);
    };
    // Nothing reads faces that no reader shows. The record still names the inputs of the last
    // drawing, so a later Run draws when they changed in between.
    if (FrameCaches::On() && viewer && m_record.GetTarget() == target && !GetReaders().IsEmpty() &&
        !AnyReaderInSight(*viewer, sceneTime))
    {
        leaveState();
        ++m_unseenCount;
        return;
    }
    MakeKey(m_key, *target, centre, camera, lights, sceneTime);
    if (FrameCaches::On() && m_record.Holds(*target, m_key))
    {
        // The faces already show this.
        leaveState();
        return;
    }

    PassProfiler::Scope profile("cube map");
    glViewport(0, 0, target->GetWidth(), target->GetHeight());
    const CubeFaceLayers* keptStatics = KeptStatics(*target, centre, sceneTime);
    target->Bind();

    const glm::vec4 white(1.0f);
    const bool copied = keptStatics && keptStatics->CopyInto(*target);
    // Kept statics that cannot be copied into the target are of no use: from now on every model
    // is drawn here.
    if (keptStatics && !copied)
        m_keepsStatics = false;
    if (copied)
    {
        // Over the statics as they were drawn: the depth test keeps whichever is nearer, as
        // when both are drawn here.
        DrawModelGroup(m_unlitAnimation.get(), m_skinned, sceneTime,
                       [&](GameModel& model) { m_unlitAnimation->Render(centre, model.GetGameMeshes(), white); });
    }
    else
    {
        target->Clear();
        if (target->GetClearTexture())
            target->ApplyClearTexture();
        if (m_kind == Kind::Lit)
        {
            DrawModelGroup(m_lit.get(), m_statics, sceneTime,
                           [&](GameModel& model)
                           { m_lit->RenderWithCamera(centre, *camera, *lights, model.GetGameMeshes(), white); });
        }
        else
        {
            DrawModelGroup(m_unlitAnimation.get(), m_skinned, sceneTime,
                           [&](GameModel& model) { m_unlitAnimation->Render(centre, model.GetGameMeshes(), white); });
            DrawModelGroup(m_unlit.get(), m_statics, sceneTime,
                           [&](GameModel& model) { m_unlit->Render(centre, model.GetGameMeshes(), white); });
        }
    }

    target->Unbind();
    // The following pass sets its own viewport; the window's is left so that none depends on this one.
    glViewport(0, 0, registry.m_width, registry.m_height);
    m_record.Store(*target, m_key);
    ++m_renderCount;
}

} // namespace tav
