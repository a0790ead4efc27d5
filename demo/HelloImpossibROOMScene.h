#pragma once

#include "demo/SceneBase.h"
#include "demo/passes/CompositionPass.h"
#include "demo/passes/GodRayMaskPass.h"
#include "demo/passes/GodRayPass.h"
#include "demo/passes/HeatMaskPass.h"
#include "demo/passes/LitModelPass.h"
#include "demo/passes/ParticlePass.h"
#include "demo/passes/ShadowMapPass.h"
#include "demo/passes/SsaoApplyPass.h"
#include "demo/passes/SsaoPass.h"
#include "scene/LightData.h"
#include "scene/PositionalLight.h"
#include "scene/Spotlight.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>

namespace tav
{

class GameVertex;

/// The third scene, in the hangar: light streams as god rays through the gap of the closing doors
/// during the first 15 s, the drone flies its path with three clips, turning after a moving look
/// target, while the camera eases between its stations. The hallway only darkens the god-ray
/// mask. Keys 2 to 5 (held) tune the SSAO parameters, T flips the direction they go.
class HelloImpossibROOMScene : public SceneBase
{
public:
    static constexpr double DURATION = 44.0;
    /// Up to this scene time the god-ray spotlight lights the scene and casts the second spot shadow.
    static constexpr double GOD_RAY_LIGHT_END = 10.0;
    /// Up to this scene time the god-ray mask and the god rays are drawn.
    static constexpr double GOD_RAYS_END = 15.0;
    /// Depth of field pauses at this scene time and returns after the next.
    static constexpr double DOF_PAUSES = 10.0;
    static constexpr double DOF_RETURNS = 30.0;

    static constexpr int KEY_FLIP_TUNING = 84; ///< T
    static constexpr int KEY_F = 70;           ///< watched, acts on nothing here

    /// One SSAO tuning key: held, it steps its parameter every frame.
    struct TuningKey
    {
        int key;
        float HelloImpossibROOMScene::*parameter;
        float step;
        const char* message;
    };
    static const TuningKey TUNING_KEYS[4];

    HelloImpossibROOMScene();
    ~HelloImpossibROOMScene() override;

    const char* GetName() override { return "HelloImpossibROOMScene"; }
    double GetDuration() override { return DURATION; }
    void Draw(const GameTime& gameTime) override;

    /// How the picture is composed: depth of field while t < 10 or t > 30 (with the switch on).
    static CompositionSettings Composition();
    /// Whether the god-ray spotlight lights the frame at this elapsed time (scene time <= 10).
    static bool GodRayLightOn(double elapsed, double sceneStartTime);
    /// This frame's lights: ambient, the flash light while lit, the main light, the god-ray
    /// spotlight up to 10 s, the drone's spotlight; the main light and the second spot shadow.
    LightData MakeLightData(const GameTime& gameTime);
    /// The lights at that time with the flash light lit or not.
    LightData MakeLightData(const GameTime& gameTime, bool flashLit);
    std::optional<LightData> FrameLightsAt(const GameTime& gameTime, bool flashLit) override;
    /// The spotlight whose shadow camera renders the second spot shadow at this elapsed time.
    Spotlight& SecondShadowLight(const GameTime& gameTime);

    float GetTotalStrength() const { return m_total_strength; }
    float GetArea() const { return m_area; }
    float GetFalloff() const { return m_falloff; }
    float GetRadius() const { return m_radius; }
    bool IsTuningUp() const { return m_ssaoTuneUp; }

    GameModel* GetDrone() const { return m_drone; }
    GameModel* GetBigDoor() const { return m_bigDoor; }
    GameModel* GetSmallDoor() const { return m_smallDoor; }
    GameModel* GetHallway() const { return m_hallway; }
    GameVertex* GetDroneVertex() const { return m_droneVertex.get(); }
    GameObject& GetFocusObject() { return m_focusObject; }
    GameObject& GetDroneLookHelper() { return m_droneLookHelper; }
    PositionalLight& GetFlashLight() { return m_flashLight; }
    Spotlight& GetMainLight() { return m_mainLight; }
    Spotlight& GetSpotlight() { return m_spotlight; }
    Spotlight& GetGodRaySpotlight() { return m_godRaySpotlight; }
    const std::vector<std::shared_ptr<Motion>>& GetMotions() const { return m_motions; }

    /// The scene times in which the god-ray mask and the god rays are drawn.
    const TimeWindow& GetGodRaysWindow() const { return m_godRaysWindow; }
    // The configured passes, in the order Draw runs them.
    const HeatMaskPass& GetHeatMaskPass() const { return m_heatMaskPass; }
    const ShadowMapPass& GetShadowPass() const { return m_shadowPass; }
    const GodRayMaskPass& GetGodRayMaskPass() const { return m_godRayMaskPass; }
    const SsaoPass& GetSsaoPass() const { return m_ssaoPass; }
    const SsaoApplyPass& GetSsaoApplyPass() const { return m_ssaoApply; }
    const LitModelPass& GetDronePass() const { return m_dronePass; }
    const LitModelPass& GetDoorPass() const { return m_doorPass; }
    const LitModelPass& GetHangarPass() const { return m_hangarPass; }
    const ParticlePass& GetParticlePass() const { return m_particlePass; }
    const CompositionPass& GetCompositionPass() const { return m_compositionPass; }
    const GodRayPass& GetGodRayPass() const { return m_godRayPass; }
    GameModel* GetHeatSphere() const { return m_heatSphere; }

protected:
    void InitializeScene(DerEngine* engine) override;
    std::vector<std::pair<GameObject*, std::string>> EditableObjects() override;
    void FinalizeScene(DerEngine* engine) override;
    void StartScript(DerEngine* engine, const GameTime& gameTime) override;
    void UpdateAfterHeatFactor(const GameTime& gameTime) override;

private:
    /// The heat sphere, the drone with its flash light and the spotlight on its lamp.
    void CreateDrone();
    /// The hangar, its boxes, the hallway with its god-ray mask model and the two doors in it.
    void CreateSet();
    /// T flips the tuning direction; 2 to 5, held, step their parameters.
    void UpdateTuningKeys();

    GameModel* m_hallway = nullptr;
    GameModel* m_hallwayGodRayMask = nullptr;
    GameModel* m_drone = nullptr;
    GameModel* m_bigDoor = nullptr;
    GameModel* m_smallDoor = nullptr;
    GameModel* m_hangar = nullptr;
    GameModel* m_hangarBoxes = nullptr;

    PositionalLight m_flashLight;
    Spotlight m_mainLight;
    Spotlight m_spotlight;
    Spotlight m_godRaySpotlight;
    GameObject m_droneLookHelper;
    /// Vertex 4500 of the drone's first mesh; carries m_spotlight.
    std::unique_ptr<GameVertex> m_droneVertex;
    const TimeWindow m_godRaysWindow = TimeWindow::UpTo(GOD_RAYS_END);

    SsaoPass m_ssaoPass;
    HeatMaskPass m_heatMaskPass;
    ShadowMapPass m_shadowPass;
    GodRayMaskPass m_godRayMaskPass;
    LitModelPass m_dronePass;
    LitModelPass m_doorPass;
    LitModelPass m_hangarPass;
    SsaoApplyPass m_ssaoApply;
    ParticlePass m_particlePass;
    GodRayPass m_godRayPass;
    CompositionPass m_compositionPass;
};

} // namespace tav
