/*
 * Runs the life of a scene: Initialize sets up cameras, smoke textures, editor and shader
 * variants, Start records the start time and can draw warm-up frames, Update advances the shared
 * state each frame, and Stop and Finalize release things again. Derived scenes plug in through
 * virtual hooks called at fixed points between the common steps. Times are mostly the game clock's
 * elapsed seconds, and m_sceneStartTime turns them into scene time. Light and shader preparation
 * meet in LitDrawsOverTimeline, which samples the scene's lights over its whole duration; its
 * result picks the variants to build and the moments WarmUp draws.
 */
#include "demo/SceneBase.h"

#include "demo/SceneObjects.h"
#include "demo/passes/FetchedPrograms.h"
#include "demo/passes/FrameBox.h"
#include "demo/passes/LitPass.h"

#include "assets/RenderTexture.h"
#include "assets/ResourceManager.h"
#include "assets/Shader.h"
#include "assets/Texture.h"
#include "effects/EditorComponent.h"
#include "engine/DerEngine.h"
#include "engine/FourCC.h"
#include "engine/GlobalRegistry.h"
#include "engine/InputHelper.h"
#include "engine/Log.h"
#include "engine/PassProfiler.h"
#include "scene/GameModel.h"
#include "scene/Motion.h"
#include "scene/QuakeCamera.h"
#include "scene/WarmUpFrame.h"
#include "shading/Skybox.h"
#include "shading/VariantProgram.h"

#include <cmath>
#include <optional>

namespace tav
{

namespace
{
constexpr float FIELD_OF_VIEW = 60.0f;
} // namespace

SceneBase::SceneBase(uint32_t dustCount, const SmokeSettings& smoke1, const SmokeSettings& smoke2)
    : m_dust(dustCount), m_smoke1(smoke1.sizeStart, smoke1.sizeGrowth, smoke1.count, smoke1.startAlpha,
                                  smoke1.lifetimeMin, smoke1.lifetimeMax),
      m_smoke2(smoke2.sizeStart, smoke2.sizeGrowth, smoke2.count, smoke2.startAlpha, smoke2.lifetimeMin,
               smoke2.lifetimeMax)
{
    m_noiseTexture = TextureHandle("rnm");
    m_focusObject.SetName("Focus GameObject");
}

// Defined here because the header only forward-declares QuakeCamera and EditorComponent, and
// unique_ptr needs the complete types to delete them.
SceneBase::~SceneBase() = default;

GameModel* SceneBase::CreateModel(const char* name, bool copyMaterials)
{
    GameModel* model = CreateSceneModel(name, copyMaterials);
    return model ? model : ReportMissingModel(name);
}

GameModel* SceneBase::CreateModel(const char* name, const glm::vec3& position, const glm::mat4& rotation,
                                  const glm::vec3& scale, bool copyMaterials)
{
    GameModel* model = CreateSceneModel(name, position, rotation, scale, copyMaterials);
    return model ? model : ReportMissingModel(name);
}

GameModel* SceneBase::ReportMissingModel(const char* name)
{
    // insert gives true in second only for a name not yet in the set, so the warning appears once
    // per name until Initialize clears the set.
    if (m_missingModels.insert(name).second)
        LogWarning("%s: model \"%s\" is missing; the scene goes on without it", GetName(), name);
    return nullptr;
}

void SceneBase::Initialize(DerEngine* engine)
{
    m_missingModels.clear();
    GlobalRegistry& registry = GlobalRegistry::GetInstance();

    m_input = static_cast<InputHelper*>(registry.GetPointer(REGISTRY_KEY_INPUT));
    if (m_input)
        for (int key : m_watchedKeys)
            m_input->AddKey(key);

    m_quakeCamera = std::make_unique<QuakeCamera>();
    if (engine)
        engine->AddComponent(static_cast<GameComponent*>(m_quakeCamera.get()), QUAKE_CAMERA_ORDER);
    // Scenes that start the free-fly camera where the scripted one stands read its world position.
    m_quakeCamera->SetPosition(m_quakeStartsAtDemoCamera ? m_demoCamera.GetWorldPosition() : QuakeCameraStart());
    m_quakeCamera->SetPerspectiveProjection(FIELD_OF_VIEW, registry.m_aspect, CAMERA_NEAR_PLANE, CAMERA_FAR_PLANE);
    m_demoCamera.SetPerspectiveProjection(FIELD_OF_VIEW, registry.m_aspect, CAMERA_NEAR_PLANE, CAMERA_FAR_PLANE);

    // What the passes fetch while the scene sets them up is what its frames draw with.
    FetchedPrograms fetched;
    InitializeScene(engine);

    const std::shared_ptr<Texture>& steam = ResourceManager::GetInstance().GetTexture("Steam A");
    for (SmokeParticleSystem* smoke : {&m_smoke1, &m_smoke2})
    {
        smoke->SetTexture(steam);
        smoke->SetScale(1.0f);
    }
    InitializeTexts(engine);

    m_editor = std::make_unique<EditorComponent>();
    for (auto& [object, name] : EditableObjects())
    {
        // A scene may list a model that CreateModel could not find, which is null here; it is left
        // out of the editor.
        if (!object)
            continue;
        object->SetName(name);
        m_editor->AddEditableObject(object);
    }
    if (engine)
        engine->AddComponent(m_editor.get(), EditorComponent::UPDATE_ORDER, EditorComponent::DRAW_ORDER);

    registry.AddGameObject(REGISTRY_KEY_CAMERA, m_quakeCamera.get());
    m_activeCamera = &m_demoCamera;

    // This comes last because LitDrawsOverTimeline asks the scene for its lights and the passes
    // for their draws, and InitializeScene is where a scene sets those up.
    m_litPasses = fetched.GetLitPasses();
    PrepareProgramVariants(fetched.GetPrograms());
}

std::optional<LightData> SceneBase::FrameLightsAt(const GameTime&, bool)
{
    return std::nullopt;
}

LightData SceneBase::LightsHandedTo(const LitPass&, const LightData& frameLights)
{
    return frameLights;
}

LitDraws SceneBase::LitDrawsOverTimeline(std::vector<TimelineMoment>* firstMoments)
{
    LitDraws draws;
    if (m_litPasses.empty())
        return draws;
    const double duration = GetDuration();
    // A 12.34 s scene gives 1234 steps and 1235 samples, both ends included. Rounding matters
    // because the quotient can land just under the whole number, and truncation would then lose
    // the last sample.
    const long steps = std::lround(duration / LIGHT_LIST_STEP);
    for (long i = 0; i <= steps; ++i)
    {
        const double t = static_cast<double>(i) * LIGHT_LIST_STEP;
        GameTime time;
        time.elapsed = m_sceneStartTime + t;
        time.now = time.elapsed;
        for (bool flashLit : {false, true})
        {
            // The lit case is read only where UpdateFlashTimer could restart the timer, so both
            // use the same strict comparison with m_flashTimerFrom.
            if (flashLit && !(m_hasFlashTimer && t > m_flashTimerFrom))
                continue;
            const size_t before = draws.GetCount();
            const std::optional<LightData> frameLights = FrameLightsAt(time, flashLit);
            if (!frameLights)
                continue;
            for (const LitPass* pass : m_litPasses)
                pass->ReportLitDraws(t, LightsHandedTo(*pass, *frameLights), draws);
            // A growing count means some pass added a pair not seen before. The moment is stored
            // once even if several passes added pairs, and WarmUp later draws one frame for it.
            if (firstMoments && draws.GetCount() != before)
                firstMoments->push_back({t, flashLit});
        }
    }
    return draws;
}

void SceneBase::PrepareProgramVariants(const std::vector<std::shared_ptr<Shader>>& programs)
{
    // LitDrawsOverTimeline appends, so moments from an earlier set-up have to go first.
    m_timeline.clear();
    const LitDraws draws = LitDrawsOverTimeline(&m_timeline);
    const uint64_t before = Shader::GetBuildCount();
    for (const std::shared_ptr<Shader>& program : programs)
        if (auto* variants = dynamic_cast<VariantProgram*>(program.get()))
            variants->PrepareVariants(draws.ListsFor(program.get()));
    m_variantsBuiltAtSetUp = Shader::GetBuildCount() - before;
}

void SceneBase::Finalize(DerEngine* engine)
{
    GlobalRegistry::GetInstance().RemoveGameObject(REGISTRY_KEY_CAMERA);

    // Checked while the free-fly camera still exists; otherwise m_activeCamera would point to a
    // deleted object after the reset below.
    if (m_activeCamera == m_quakeCamera.get())
        m_activeCamera = &m_demoCamera;
    if (engine && m_quakeCamera)
        engine->RemoveComponent(static_cast<GameComponent*>(m_quakeCamera.get()));
    m_quakeCamera.reset();

    if (engine && m_editor)
        engine->RemoveComponent(m_editor.get());
    // Deleting the editor drops its object list with it.
    m_editor.reset();

    FinalizeTexts(engine);
    m_dust.DeleteBuffers();
    m_targets.Release();
    FinalizeScene(engine);
}

void SceneBase::Start(DerEngine* engine, const GameTime& gameTime)
{
    for (SmokeParticleSystem* smoke : {&m_smoke1, &m_smoke2})
    {
        smoke->m_time = static_cast<float>(gameTime.elapsed);
        smoke->InitParticles();
        smoke->CreateBuffers();
    }
    // WarmUp adds its moments to this value, so it has to be recorded first.
    m_sceneStartTime = gameTime.elapsed;
    if (m_fetchesSkybox)
        m_skybox = static_cast<Skybox*>(GlobalRegistry::GetInstance().GetPointer(REGISTRY_KEY_SKYBOX));
    StartScript(engine, gameTime);
    if (s_warmsUpOnStart)
        WarmUp(gameTime);
}

void SceneBase::WarmUp(const GameTime& startTime)
{
    const WarmUpFrame warmUp;
    // Saved because the loop overwrites the timer for each moment; the value goes back at the end
    // so the real flash rhythm is untouched.
    const double flashTimer = m_flashTimer;
    // The driver compiles for the draw state, not for the pixels covered: every draw of the
    // warm-up reaches one pixel of its target at most, so the frames cost their compiles and
    // little else. A pass that scissors its own draws narrows the frame's box (ScissorBox), and
    // the first frame draws over that pixel too.
    const FrameBox box(m_frameState, FrameBox::ONE_PIXEL);
    std::vector<std::pair<double, bool>> moments;
    for (const TimelineMoment& moment : m_timeline)
        moments.emplace_back(moment.sceneTime, moment.flashLit);
    for (double sceneTime : WarmUpMoments())
        moments.emplace_back(sceneTime, false);
    // An unlit moment moves the flash timer 4 s back, well past the 0.15 s for which IsFlashLit
    // answers true; a lit one sets it to the frame's own time, a difference of 0.
    for (const auto& [sceneTime, flashLit] : moments)
    {
        GameTime time = startTime;
        time.elapsed = m_sceneStartTime + sceneTime;
        time.now = startTime.now + sceneTime;
        time.previousElapsed = time.elapsed;
        time.delta = 0.0;
        // The flash light is lit in the frame when its timer restarted just now.
        m_flashTimer = flashLit ? time.elapsed : time.elapsed - 2.0 * FLASH_INTERVAL;
        Draw(time);
    }
    m_flashTimer = flashTimer;
}

void SceneBase::Stop(DerEngine*, const GameTime&)
{
    m_smoke1.DeleteBuffers();
    m_smoke2.DeleteBuffers();
}

void SceneBase::Update(const GameTime& gameTime)
{
    // The toggle comes first so that the heat factor and the smoke already use the newly chosen
    // camera. Both read the camera before this frame's motions run.
    ToggleCamera();
    UpdateHeatFactor();
    UpdateAfterHeatFactor(gameTime);
    UpdateDustTime(gameTime);
    UpdateSmoke(gameTime);
    UpdateBeforeMotions(gameTime);
    UpdateMotions(gameTime);
    UpdateFlashTimer(gameTime);
    UpdateScene(gameTime);
}

bool SceneBase::IsFlashLit(const GameTime& gameTime) const
{
    return m_hasFlashTimer && gameTime.elapsed - m_flashTimer < FLASH_DURATION;
}

float SceneBase::HeatFactorForDistance(float distance)
{
    // Grows in a straight line: 6.5 at distance 0, 10.75 at 40 and 15 at 80, with no upper limit.
    return distance / 80.0f * 8.5f + 6.5f;
}

void SceneBase::ToggleCamera()
{
    if (!m_input || !m_input->IsKeyPressed(KEY_CAMERA_TOGGLE))
        return;
    // Without a free-fly camera the toggle falls back to the demo camera, so the active camera is
    // not set to null.
    if (m_activeCamera == m_quakeCamera.get() || !m_quakeCamera)
        m_activeCamera = &m_demoCamera;
    else
        m_activeCamera = m_quakeCamera.get();
}

void SceneBase::UpdateHeatFactor()
{
    if (!m_heatSphere || !m_activeCamera)
        return;
    const glm::vec3 sphere(m_heatSphere->GetTransform()[3]);
    const glm::vec3 camera(m_activeCamera->GetTransform()[3]);
    const glm::vec3 d = sphere - camera;
    m_heatFactor = HeatFactorForDistance(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
}

void SceneBase::UpdateDustTime(const GameTime& gameTime)
{
    m_dust.m_time = static_cast<float>(gameTime.elapsed) * 2.0f;
}

void SceneBase::UpdateSmoke(const GameTime& gameTime)
{
    const glm::vec3 eye = m_activeCamera ? m_activeCamera->GetWorldPosition() : glm::vec3(0.0f);
    m_smoke1.Update(static_cast<float>(gameTime.elapsed), eye);
    m_smoke2.Update(static_cast<float>(gameTime.elapsed), eye);
}

void SceneBase::UpdateMotions(const GameTime& gameTime)
{
    for (const std::shared_ptr<Motion>& motion : m_motions)
        motion->Update(gameTime);
}

void SceneBase::UpdateFlashTimer(const GameTime& gameTime)
{
    if (!m_hasFlashTimer || !(SceneTime(gameTime) > m_flashTimerFrom))
        return;
    // The timer takes the current time, not the old value plus 2, so a late frame shifts later
    // flashes: after a restart at 10.0, a frame at 12.03 restarts it at 12.03. The starting value
    // of -5 lets the first allowed update fire at once.
    if (gameTime.elapsed - m_flashTimer > FLASH_INTERVAL)
        m_flashTimer = gameTime.elapsed;
}

void SceneBase::SeedRandomSources(uint32_t seed)
{
    m_randomSeed = seed;
    // Neighbouring seeds keep the three systems apart: seed 7 gives the dust 7 and the smokes 8
    // and 9.
    m_dust.SetSeed(seed);
    m_smoke1.Seed(seed + 1);
    m_smoke2.Seed(seed + 2);
}

void SceneBase::BeginFrame(const glm::vec4& clearColor)
{
    PassProfiler::Scope profile("clear");
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    // glClear obeys the scissor box and the write masks, so the depth buffer clears only while
    // depth writes are on.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

void SceneBase::BeginScenePass()
{
    PassProfiler::Scope profile("clear");
    RenderTexture* target = m_targets.GetSceneRT();
    // Without a scene target the frame buffer that is already bound stays in use.
    if (!target)
        return;
    target->Bind();
    glViewport(0, 0, target->GetWidth(), target->GetHeight());
    target->Clear();
}

void SceneBase::DrawSkybox()
{
    if (m_skybox && m_activeCamera)
        m_skybox->Draw(*m_activeCamera);
}

void SceneBase::EndScenePass()
{
    if (m_targets.GetSceneRT())
        m_targets.GetSceneRT()->Unbind();
    else
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // With this on, OpenGL converts linear shader output to sRGB when the bound frame buffer's
    // format is sRGB.
    glEnable(GL_FRAMEBUFFER_SRGB);
}

} // namespace tav
