#pragma once

#include "demo/SceneBase.h"
#include "demo/passes/CompositionPass.h"
#include "demo/passes/CubeMapPass.h"
#include "demo/passes/GlassPass.h"
#include "demo/passes/LitModelPass.h"
#include "demo/passes/MirrorPass.h"
#include "demo/passes/OverlayPass.h"
#include "demo/passes/ParticlePass.h"
#include "demo/passes/ShadowMapPass.h"
#include "demo/passes/SsaoApplyPass.h"
#include "demo/passes/SsaoPass.h"
#include "demo/passes/TextPass.h"
#include "demo/passes/WindowPanePass.h"
#include "scene/DirectionalLight.h"
#include "scene/LightData.h"
#include "scene/PositionalLight.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>

namespace tav
{

class Font;
class PlanarMirror;
class Text;

/// The last scene: the camera swings through the hallway around a glass sphere that mirrors its
/// surroundings from a cube map, the credits rise through the picture, the lights fade during
/// the first 24 s and the picture fades to black over the last 10 s.
class HelloCreditsScene : public SceneBase
{
public:
    static constexpr double DURATION = 70.0;
    /// The picture fades to black after FADE_FROM and before FADE_UNTIL (scene times).
    static constexpr double FADE_FROM = 60.0;
    static constexpr double FADE_UNTIL = 70.0;
    /// When the black overlay is drawn.
    static const TimeWindow FADE_TO_BLACK;

    HelloCreditsScene();
    ~HelloCreditsScene() override;

    const char* GetName() override { return "HelloCreditsScene"; }
    double GetDuration() override { return DURATION; }
    void Draw(const GameTime& gameTime) override;

    /// The credits, line by line.
    static std::string CreditsText();
    /// The black overlay's alpha at this elapsed time; false while no overlay is drawn (outside
    /// FADE_TO_BLACK). Computed from elapsed times, as (elapsed - (start + 60)) / (start + 70 -
    /// (start + 60)).
    static bool FadeAlpha(double elapsed, double sceneStartTime, float* alpha);

    /// The lights the cube map is drawn with: the sun with its shadow and the lamp, under the
    /// cube-map ambient colour.
    LightData MakeCubeMapLightData();
    /// The lights of the mirror and main passes: the same under the main ambient colour.
    LightData MakeLightData();
    /// The cube map's lights and the main ones: the same at every time.
    std::optional<LightData> FrameLightsAt(const GameTime& gameTime, bool flashLit) override;
    /// The cube-map pass is handed MakeCubeMapLightData, the others the frame's lights.
    LightData LightsHandedTo(const LitPass& pass, const LightData& frameLights) override;
    /// The fade to black.
    std::vector<double> WarmUpMoments() const override;

    const glm::vec3& GetCubeMapAmbient() const { return m_cubeMapAmbient; }
    const glm::vec3& GetAmbient() const { return m_ambient; }
    const DirectionalLight& GetSun() const { return m_sun; }
    Text* GetCreditsText() const { return m_creditsText.get(); }
    GameModel* GetSphere() const { return m_sphere; }
    GameModel* GetHallway() const { return m_hallway; }
    GameModel* GetHallwayWindows() const { return m_hallwayWindows; }
    GameModel* GetStartRoom() const { return m_startRoom; }
    GameModel* GetBigDoorA() const { return m_bigDoorA; }
    GameModel* GetSmallDoorA() const { return m_smallDoorA; }
    GameModel* GetBigDoorB() const { return m_bigDoorB; }
    GameModel* GetSmallDoorB() const { return m_smallDoorB; }
    const PositionalLight& GetLamp() const { return m_lamp; }
    GameObject& GetFocusObject() { return m_focusObject; }
    GameObject& GetLookTarget() { return m_lookTarget; }
    const std::vector<std::shared_ptr<Motion>>& GetMotions() const { return m_motions; }

    // The passes as configured (read-only).
    const SsaoPass& GetSsaoPass() const { return m_ssaoPass; }
    const SsaoApplyPass& GetSsaoApplyPass() const { return m_ssaoApply; }
    const CubeMapPass& GetCubeMapPass() const { return m_cubeMapPass; }
    const MirrorPass& GetMirrorPass() const { return m_mirrorPass; }
    const ShadowMapPass& GetShadowPass() const { return m_shadowPass; }
    const LitModelPass& GetSetPass() const { return m_setPass; }
    const WindowPanePass& GetWindowPass() const { return m_windowPass; }
    const GlassPass& GetGlassPass() const { return m_glassPass; }
    const ParticlePass& GetParticlePass() const { return m_particlePass; }
    const TextPass& GetTextPass() const { return m_textPass; }
    const CompositionPass& GetCompositionPass() const { return m_compositionPass; }
    const OverlayPass& GetFadePass() const { return m_fadePass; }
    const std::shared_ptr<PlanarMirror>& GetPlanarMirror() const { return m_planarMirror; }

protected:
    void InitializeScene(DerEngine* engine) override;
    std::vector<std::pair<GameObject*, std::string>> EditableObjects() override;
    void FinalizeScene(DerEngine* engine) override;
    void InitializeTexts(DerEngine* engine) override;
    void FinalizeTexts(DerEngine* engine) override;
    void StartScript(DerEngine* engine, const GameTime& gameTime) override;
    void UpdateScene(const GameTime& gameTime) override;

private:
    /// The hallway with its windows, the glass sphere, the windows' mirror, the start room and the
    /// four doors.
    void CreateSet();
    /// Fetches the programs and textures of every pass and hands the mirror its extras.
    void InitializePasses();
    /// The text font and the credits Text at its start.
    void CreateCreditsText();

    GameModel* m_hallway = nullptr;
    GameModel* m_hallwayWindows = nullptr;
    GameModel* m_sphere = nullptr;
    GameModel* m_startRoom = nullptr;
    GameModel* m_bigDoorA = nullptr;
    GameModel* m_smallDoorA = nullptr;
    GameModel* m_bigDoorB = nullptr;
    GameModel* m_smallDoorB = nullptr;

    glm::vec3 m_cubeMapAmbient{0.0f};
    DirectionalLight m_sun;
    PositionalLight m_lamp;

    std::unique_ptr<Text> m_creditsText;
    std::shared_ptr<Font> m_textFont;
    std::shared_ptr<PlanarMirror> m_planarMirror;
    GameObject m_lookTarget;

    float m_ambientLevel = 0.04f;
    float m_cubeMapAmbientLevel = 0.1f;
    float m_sunDiffuseLevel = 1.0f;
    float m_sunSpecularLevel = 1.0f;

    SsaoPass m_ssaoPass;
    SsaoApplyPass m_ssaoApply;
    CubeMapPass m_cubeMapPass;
    MirrorPass m_mirrorPass;
    ShadowMapPass m_shadowPass;
    LitModelPass m_setPass;
    WindowPanePass m_windowPass;
    GlassPass m_glassPass;
    ParticlePass m_particlePass;
    TextPass m_textPass;
    CompositionPass m_compositionPass;
    OverlayPass m_fadePass;
};

} // namespace tav
