#pragma once

#include "demo/DemoScene.h"
#include "demo/passes/FrameState.h"
#include "demo/passes/LitDraws.h"
#include "demo/passes/SceneTargets.h"
#include "effects/DustParticleSystem.h"
#include "effects/SmokeParticleSystem.h"
#include "scene/Camera.h"
#include "scene/GameObject.h"
#include "scene/LightData.h"

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tav
{

class EditorComponent;
class GameModel;
class InputHelper;
class LitPass;
class Motion;
class QuakeCamera;
class Shader;
class Skybox;

/// The scheme every scene follows on top of DemoScene: the free-fly camera and the editor made in
/// Initialize and released in Finalize, the Enter key swapping the scripted and the free-fly camera,
/// smoke restarted in Start and released in Stop, scene time, heat factor and flash timer, and the
/// scene's render targets. A scene adds its set and script through the hooks and writes its Draw
/// as the ordered list of its passes.
class SceneBase : public DemoScene
{
public:
    /// The depth range of every scene camera (the flying camera's and the script's); the depth
    /// of field is built with it to turn depth back into distance.
    static constexpr float CAMERA_NEAR_PLANE = 2.0f;
    static constexpr float CAMERA_FAR_PLANE = 150.0f;

    /// The constructor values of one smoke system.
    struct SmokeSettings
    {
        float sizeStart = 0.5f;
        float sizeGrowth = 2.2f;
        int count = 50;
        float startAlpha = 0.5f;
        float lifetimeMin = 8.0f;
        float lifetimeMax = 9.0f;
    };

    static constexpr int KEY_CAMERA_TOGGLE = 294; ///< Enter (2.7 code)
    static constexpr uint32_t QUAKE_CAMERA_ORDER = 50;
    /// How long the flash light stays lit after the flash timer restarts (seconds).
    static constexpr double FLASH_DURATION = static_cast<double>(0.15f);
    /// The flash timer restarts when more than this has passed since its last restart.
    static constexpr double FLASH_INTERVAL = 2.0;

    /// Builds the demo camera, the dust cloud and the smoke systems; takes the noise texture "rnm".
    SceneBase(uint32_t dustCount, const SmokeSettings& smoke1, const SmokeSettings& smoke2);
    ~SceneBase() override;

    /// Input, free-fly camera, projections, then InitializeScene, the smoke textures, the editor
    /// with EditableObjects, the free-fly camera registered under cam; the demo camera is active.
    void Initialize(DerEngine* engine) override;
    /// Erases cam, removes and deletes the free-fly camera and the editor, releases the dust
    /// buffers and the targets, then FinalizeScene.
    void Finalize(DerEngine* engine) override;
    /// Restarts both smoke systems, records the scene start, fetches the skybox, then StartScript;
    /// then, unless switched off, the warm-up frames (WarmUp).
    void Start(DerEngine* engine, const GameTime& gameTime) override;
    /// Draws, before the scene's first frame and into what the first frame draws over, one frame
    /// at each moment of its timeline at which a lit pass first draws a program with a kind of
    /// light list (LitDrawsOverTimeline), and one at each of the scene's WarmUpMoments (with the
    /// flash light out), with every
    /// model of every pass shown and nothing outside any view (WarmUpFrame): the driver compiles
    /// every program it draws with for each draw state of its passes here, not in a frame of the
    /// scene. Each draw reaches one pixel at most (the frame's box is FrameBox::ONE_PIXEL while
    /// they are drawn, and the box it had is put back after), so a frame costs little more than its
    /// compiles. What the frames keep from one to the next is as if they had not been drawn.
    void WarmUp(const GameTime& startTime);
    /// Whether Start draws the warm-up frames (on unless switched off: tests of a scene's own
    /// counts leave them out; the picture is the same either way).
    static void SetWarmsUpOnStart(bool warms) { s_warmsUpOnStart = warms; }
    static bool WarmsUpOnStart() { return s_warmsUpOnStart; }
    /// Deletes the smoke buffers.
    void Stop(DerEngine* engine, const GameTime& gameTime) override;
    /// The common steps with the scene's own in between: camera toggle, heat factor,
    /// UpdateAfterHeatFactor, dust time, smoke, UpdateBeforeMotions, motions, flash timer, then
    /// UpdateScene.
    void Update(const GameTime& gameTime) override;

    /// Fixes every random source of the scene (tests): dust and smoke here, the scene's own
    /// (scrambling text, shakes, muzzle flash, splatter durations) through m_randomSeed when it
    /// makes them. Call before Initialize.
    virtual void SeedRandomSources(uint32_t seed);

    /// Seconds since Start recorded the scene start.
    double SceneTime(const GameTime& gameTime) const { return gameTime.elapsed - m_sceneStartTime; }
    /// Whether the flash light belongs in this frame's LightData.
    bool IsFlashLit(const GameTime& gameTime) const;
    /// The heat distortion's strength for a camera at distance d from the heat sphere.
    static float HeatFactorForDistance(float distance);

    /// The lights of the scene's frame at this time (its Draw's LightData), with the flash light
    /// lit or not; none for a scene without lights (here).
    virtual std::optional<LightData> FrameLightsAt(const GameTime& gameTime, bool flashLit);
    /// The lights the scene's Draw hands that lit pass in a frame with these lights: the frame's
    /// own here. What the pass draws with of them it reports itself (LitPass::ReportLitDraws).
    virtual LightData LightsHandedTo(const LitPass& pass, const LightData& frameLights);

    /// A moment of the scene at which a lit pass first draws a program with a kind of light list.
    struct TimelineMoment
    {
        double sceneTime = 0.0;
        bool flashLit = false;
    };
    /// What the scene's lit passes report over its whole timeline (every program each draws with
    /// and, for each, one light list of each kind its variants tell apart), read every 10 ms from
    /// its start to its end, with the flash light off and, where the flash timer runs, lit; with
    /// the moments at which a pair first appears, in order.
    LitDraws LitDrawsOverTimeline(std::vector<TimelineMoment>* firstMoments = nullptr);
    /// How often LitDrawsOverTimeline reads the passes' reports (seconds): the scenes' lights go
    /// on and off for far longer than that.
    static constexpr double LIGHT_LIST_STEP = 0.01;
    /// How many variants the programs built while the scene was set up (PrepareProgramVariants).
    uint64_t GetVariantsBuiltAtSetUp() const { return m_variantsBuiltAtSetUp; }

    Camera* GetActiveCamera() const { return m_activeCamera; }
    Camera& GetDemoCamera() { return m_demoCamera; }
    QuakeCamera* GetQuakeCamera() const { return m_quakeCamera.get(); }
    EditorComponent* GetEditor() const { return m_editor.get(); }
    SceneTargets& GetTargets() { return m_targets; }
    /// The record of the state the scene's frames are drawn in (the box they stay inside, the
    /// switches every pass puts back), handed to the passes that scissor or capture.
    FrameState& GetFrameState() { return m_frameState; }
    float GetHeatFactor() const { return m_heatFactor; }
    double GetFlashTimer() const { return m_flashTimer; }
    double GetSceneStartTime() const { return m_sceneStartTime; }
    const SmokeParticleSystem& GetSmoke1() const { return m_smoke1; }
    const SmokeParticleSystem& GetSmoke2() const { return m_smoke2; }
    const DustParticleSystem& GetDust() const { return m_dust; }

protected:
    /// Models, programs, textures, render targets and dust of the scene (Initialize's own part).
    virtual void InitializeScene(DerEngine* engine) = 0;
    /// The editor's objects with their names, in the scene's order.
    virtual std::vector<std::pair<GameObject*, std::string>> EditableObjects() = 0;
    /// Deletes what InitializeScene made besides the targets (texts, vertices, models).
    virtual void FinalizeScene(DerEngine* engine) = 0;
    /// The scene's texts, made once the smoke has its texture.
    virtual void InitializeTexts(DerEngine*) {}
    /// Deletes the scene's texts, before the dust buffers and the targets go.
    virtual void FinalizeTexts(DerEngine*) {}
    /// The scene's script: clip times and the motions (Start's own part).
    virtual void StartScript(DerEngine*, const GameTime&) {}
    /// The scene's own steps of Update right after the heat factor, before the particles.
    virtual void UpdateAfterHeatFactor(const GameTime&) {}
    /// The scene's own steps of Update right before the motions run.
    virtual void UpdateBeforeMotions(const GameTime&) {}
    /// The scene's own steps after the common ones of Update.
    virtual void UpdateScene(const GameTime&) {}
    /// Scene times at which the scene's Draw runs steps of its own (overlays, splatters, another
    /// composition) that no first moment of a light list reaches; the warm-up draws a frame at
    /// each, so that those draw states are compiled there too.
    virtual std::vector<double> WarmUpMoments() const { return {}; }
    /// Where the free-fly camera starts.
    virtual glm::vec3 QuakeCameraStart() const { return glm::vec3(0.0f, 0.0f, 3.0f); }

    /// The scene object of the catalogue's model of that name (see CreateSceneModel). A model that
    /// is not loaded gives null and one WARNING "<scene>: model "<name>" is missing; the scene goes
    /// on without it", said once however many objects the scene asks of it.
    GameModel* CreateModel(const char* name, bool copyMaterials = false);
    /// The same, placed: position, rotation and scale.
    GameModel* CreateModel(const char* name, const glm::vec3& position, const glm::mat4& rotation,
                           const glm::vec3& scale = glm::vec3(1.0f), bool copyMaterials = false);

    // Frame steps shared by every Draw.
    /// On the bound frame buffer: clear colour and depth; depth test (less), culling on, blending off.
    void BeginFrame(const glm::vec4& clearColor);
    /// Binds m_sceneRT with its viewport and clears it.
    void BeginScenePass();
    /// Draws the skybox (when there is one) with the active camera, on the far plane: call it after
    /// the opaque models, so it shades only the pixels they left, and before anything blended.
    void DrawSkybox();
    /// Back to frame buffer 0 with sRGB conversion on.
    void EndScenePass();

    /// Set by SeedRandomSources: the seed for the random objects a scene makes itself.
    std::optional<uint32_t> m_randomSeed;

    std::vector<int> m_watchedKeys{KEY_CAMERA_TOGGLE};
    bool m_fetchesSkybox = true;
    bool m_hasFlashTimer = true;
    /// The free-fly camera starts at the demo camera's world position instead of QuakeCameraStart.
    bool m_quakeStartsAtDemoCamera = false;
    /// The flash timer restarts only after this scene time.
    double m_flashTimerFrom = -std::numeric_limits<double>::infinity();

    Camera* m_activeCamera = nullptr;
    Camera m_demoCamera;
    std::unique_ptr<QuakeCamera> m_quakeCamera;
    InputHelper* m_input = nullptr;
    std::unique_ptr<EditorComponent> m_editor;
    Skybox* m_skybox = nullptr;
    glm::vec3 m_ambient{0.0f};
    DustParticleSystem m_dust;
    SmokeParticleSystem m_smoke1;
    SmokeParticleSystem m_smoke2;
    std::vector<std::shared_ptr<Motion>> m_motions;
    double m_sceneStartTime = 0.0;
    double m_flashTimer = -5.0;
    float m_heatFactor = 8.0f;
    GLuint m_noiseTexture = 0;
    GameObject m_focusObject;
    /// The model whose distance to the active camera sets m_heatFactor (none: no heat).
    GameModel* m_heatSphere = nullptr;
    SceneTargets m_targets;
    FrameState m_frameState;

    float m_total_strength = 1.0f;
    float m_area = 0.15f;
    float m_falloff = 0.0001f;
    float m_radius = 0.01f;
    bool m_ssaoTuneUp = true;

private:
    // The common steps of Update.
    void ToggleCamera();
    void UpdateHeatFactor();
    void UpdateDustTime(const GameTime& gameTime);
    void UpdateSmoke(const GameTime& gameTime);
    void UpdateMotions(const GameTime& gameTime);
    void UpdateFlashTimer(const GameTime& gameTime);

    /// Logs a missing model the first time it is asked for; null.
    GameModel* ReportMissingModel(const char* name);
    /// Reads the lit passes' reports over the scene's timeline (its first moments kept in m_timeline
    /// for the warm-up) and has each program the passes fetched build the variants its reported
    /// light lists select (and those it draws with whatever its lights), so that no frame of the
    /// scene waits for the driver's compiler, and no variant is built that no frame draws.
    void PrepareProgramVariants(const std::vector<std::shared_ptr<Shader>>& programs);

    /// The models CreateModel found missing (each is logged once).
    std::set<std::string> m_missingModels;

    /// The passes that noted themselves as lit while the scene was set up (its own members).
    std::vector<const LitPass*> m_litPasses;
    /// The first moments LitDrawsOverTimeline gave when the scene was set up, for its warm-up.
    std::vector<TimelineMoment> m_timeline;
    uint64_t m_variantsBuiltAtSetUp = 0;

    static inline bool s_warmsUpOnStart = true;
};

} // namespace tav
