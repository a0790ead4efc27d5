#pragma once

#include "demo/HallwaySet.h"
#include "demo/SceneBase.h"
#include "demo/passes/CompositionPass.h"
#include "demo/passes/HeatMaskPass.h"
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
#include "scene/Spotlight.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>

namespace tav
{

class CrazyText;
class Font;
class PlanarMirror;
class Text;

/// The opening scene in the hallway: the camera flies in while the drone hovers in the start
/// room, the institution and authors' titles scramble in and out, the spotlight lights the
/// authors' title and dims, the logo fades over the picture, the drone's flash light pulses and
/// the drone flies off past the windows.
class HelloWorldScene : public SceneBase
{
public:
    static constexpr double DURATION = 70.0;
    static constexpr size_t CEILING_LIGHTS = HALLWAY_CEILING_LIGHT_COUNT;
    /// The logo is shown after LOGO_FROM and before LOGO_UNTIL, fading out after LOGO_FADE_FROM.
    static constexpr double LOGO_FROM = 37.0;
    static constexpr double LOGO_FADE_FROM = 43.0;
    static constexpr double LOGO_UNTIL = 45.5;
    /// The composition focuses (with depth of field, when it is on) after this time.
    static constexpr double DEPTH_OF_FIELD_FROM = 37.0;
    /// The flash light's timer runs after this time.
    static constexpr double FLASH_FROM = 41.0;
    /// The spotlight dims after this time.
    static constexpr double SPOTLIGHT_DIMS_FROM = 32.0;
    /// When the spotlight (with its shadow) is in the frame's lights: t < 1, or 11 < t < 40.
    static const TimeWindow SPOTLIGHT_LIT;
    /// When the logo overlay is drawn.
    static const TimeWindow LOGO_SHOWN;
    /// When the logo fades out.
    static const TimeWindow LOGO_FADING;

    HelloWorldScene();
    ~HelloWorldScene() override;

    const char* GetName() override { return "HelloWorldScene"; }
    double GetDuration() override { return DURATION; }
    void Draw(const GameTime& gameTime) override;

    /// The institution's name in two lines and the year.
    static std::string InstitutionLine();
    /// The authors' title in four lines.
    static std::string AuthorsLine();
    /// Whether the spotlight lights the scene at scene time t (SPOTLIGHT_LIT).
    static bool IsSpotlightLit(double sceneTime);
    /// The logo's alpha at scene time t; false while the logo is not drawn (outside LOGO_SHOWN).
    static bool LogoAlpha(double sceneTime, float* alpha);

    /// The user-defined motion: keeps the focus in front of the drone while 42 < t < 61.
    void MoveFocusObject(GameObject* object, const GameTime& gameTime);

    /// This frame's lights (Draw's LightData).
    LightData MakeLightData(const GameTime& gameTime);
    /// The lights at that time with the flash light lit or not.
    LightData MakeLightData(const GameTime& gameTime, bool flashLit);
    std::optional<LightData> FrameLightsAt(const GameTime& gameTime, bool flashLit) override;

    Text* GetAuthorsTitle() const { return m_authorsTitle.get(); }
    Text* GetInstitutionTitle() const { return m_institutionTitle.get(); }
    const std::string& GetAuthorsString() const { return m_authorsString; }
    const std::string& GetInstitutionString() const { return m_institutionString; }
    GameModel* GetDrone() const { return m_drone; }
    GameModel* GetHeatSphere() const { return m_heatSphere; }
    GameModel* GetHallway() const { return m_hallway; }
    GameModel* GetHallwayWindows() const { return m_hallwayWindows; }
    GameModel* GetStartRoom() const { return m_startRoom; }
    GameObject& GetFocusObject() { return m_focusObject; }
    GameObject& GetLookTarget() { return m_lookTarget; }
    const DirectionalLight& GetSun() const { return m_sun; }
    const Spotlight& GetSpotlight() const { return m_spotlight; }
    const PositionalLight& GetFlashLight() const { return m_flashLight; }
    const PositionalLight& GetCeilingLight(size_t i) const { return m_ceilingLights[i]; }
    float GetSpotlightIntensity() const { return m_spotlightIntensity; }
    const std::shared_ptr<PlanarMirror>& GetPlanarMirror() const { return m_planarMirror; }
    const DustParticleSystem& GetDust() const { return m_dust; }
    size_t GetMotionCount() const { return m_motions.size(); }
    const std::vector<std::shared_ptr<Motion>>& GetMotions() const { return m_motions; }
    GameModel* GetBigDoor() const { return m_bigDoor; }
    GameModel* GetSmallDoor() const { return m_smallDoor; }
    /// The scene time after which the flash timer restarts.
    double GetFlashTimerFrom() const { return m_flashTimerFrom; }

    // The passes as configured (read-only).
    const SsaoPass& GetSsaoPass() const { return m_ssaoPass; }
    const SsaoApplyPass& GetSsaoApplyPass() const { return m_ssaoApply; }
    const MirrorPass& GetMirrorPass() const { return m_mirrorPass; }
    const TextPass& GetAuthorsTextPass() const { return m_authorsTextPass; }
    const TextPass& GetInstitutionTextPass() const { return m_institutionTextPass; }
    const HeatMaskPass& GetHeatMaskPass() const { return m_heatMaskPass; }
    const ShadowMapPass& GetShadowPass() const { return m_shadowPass; }
    const LitModelPass& GetDronePass() const { return m_dronePass; }
    const LitModelPass& GetStartRoomPass() const { return m_startRoomPass; }
    const LitModelPass& GetSetPass() const { return m_setPass; }
    const WindowPanePass& GetWindowPass() const { return m_windowPass; }
    const ParticlePass& GetParticlePass() const { return m_particlePass; }
    const CompositionPass& GetCompositionPass() const { return m_compositionPass; }
    const OverlayPass& GetLogoPass() const { return m_logoPass; }
    /// What the composition pass drew in the last Draw.
    Composition GetLastComposition() const { return m_lastComposition; }

protected:
    void InitializeScene(DerEngine* engine) override;
    std::vector<std::pair<GameObject*, std::string>> EditableObjects() override;
    void FinalizeScene(DerEngine* engine) override;
    void InitializeTexts(DerEngine* engine) override;
    void FinalizeTexts(DerEngine* engine) override;
    void StartScript(DerEngine* engine, const GameTime& gameTime) override;
    void UpdateAfterHeatFactor(const GameTime& gameTime) override;
    void UpdateBeforeMotions(const GameTime& gameTime) override;

private:
    /// The heat sphere, the drone with its own materials, and the flash light and the sphere on it.
    void CreateDrone();
    /// The hallway with its windows, their mirror, the start room and the doors.
    void CreateSet();
    /// Fetches the programs and textures of every pass.
    void InitializePasses();
    /// The title font and the two title Texts the editor starts with.
    void CreateTitles();
    /// Spotlight dimming from SPOTLIGHT_DIMS_FROM on.
    void DimSpotlight(const GameTime& gameTime);
    /// Replaces both title Texts with this frame's strings of their scripts.
    void UpdateTitles(const GameTime& gameTime);

    GameModel* m_hallway = nullptr;
    GameModel* m_hallwayWindows = nullptr;
    GameModel* m_drone = nullptr;
    GameModel* m_startRoom = nullptr;
    GameModel* m_bigDoor = nullptr;
    GameModel* m_smallDoor = nullptr;
    // The heat sphere is SceneBase's m_heatSphere: drawn only into the heat mask.

    DirectionalLight m_sun;
    PositionalLight m_ceilingLights[CEILING_LIGHTS];
    PositionalLight m_flashLight;
    Spotlight m_spotlight;

    std::unique_ptr<Text> m_authorsTitle;
    std::unique_ptr<Text> m_institutionTitle;
    std::shared_ptr<Font> m_titleFont;
    std::shared_ptr<PlanarMirror> m_planarMirror;
    std::shared_ptr<CrazyText> m_authorsScript;
    std::shared_ptr<CrazyText> m_institutionScript;
    std::string m_institutionString;
    std::string m_authorsString;

    GameObject m_lookTarget;
    float m_spotlightIntensity = 1.0f;
    Composition m_lastComposition = Composition::HeatDistortion;

    SsaoPass m_ssaoPass;
    MirrorPass m_mirrorPass;
    TextPass m_authorsTextPass;
    TextPass m_institutionTextPass;
    HeatMaskPass m_heatMaskPass;
    ShadowMapPass m_shadowPass;
    LitModelPass m_dronePass;
    LitModelPass m_startRoomPass;
    LitModelPass m_setPass;
    WindowPanePass m_windowPass;
    SsaoApplyPass m_ssaoApply;
    ParticlePass m_particlePass;
    CompositionPass m_compositionPass;
    OverlayPass m_logoPass;
};

} // namespace tav
