#pragma once

#include "demo/HallwaySet.h"
#include "demo/SceneBase.h"
#include "demo/passes/CompositionPass.h"
#include "demo/passes/HeatMaskPass.h"
#include "demo/passes/LitModelPass.h"
#include "demo/passes/MirrorPass.h"
#include "demo/passes/ParticlePass.h"
#include "demo/passes/ShadowMapPass.h"
#include "demo/passes/SolidColorPass.h"
#include "demo/passes/SsaoApplyPass.h"
#include "demo/passes/SsaoPass.h"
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

class GameVertex;
class PlanarMirror;

/// The second scene: the drone turns after its look target and flies down the hallway with its
/// spotlight on, the camera following; at 21 s the view cuts to a camera pinned near door B, and
/// at 30 s the signal cube turns from red to green and the doors slide open; from 35 s the drone
/// flies off through the opening.
class HelloDoorScene : public SceneBase
{
public:
    static constexpr double DURATION = 42.0;
    /// The ceiling lights of this scene (posLight1 to posLight4), as rows of the hallway's table.
    static constexpr size_t CEILING_LIGHTS = 4;
    static constexpr size_t CEILING_LIGHT_ROWS[CEILING_LIGHTS] = {4, 1, 2, 3};
    /// When the spotlight is in the frame's lights: after 10.6 s.
    static const TimeWindow SPOTLIGHT_LIT;
    /// When the signal cube is drawn green (red before): from 30 s on.
    static const TimeWindow SIGNAL_CUBE_GREEN;

    HelloDoorScene();
    ~HelloDoorScene() override;

    const char* GetName() override { return "HelloDoorScene"; }
    double GetDuration() override { return DURATION; }
    void Draw(const GameTime& gameTime) override;

    /// 1 - (1 - x)^3 in double precision: the doors' easing.
    static float EaseOutCubic(double x);
    /// The signal cube's colour at scene time t: green in SIGNAL_CUBE_GREEN, red before.
    static glm::vec4 SignalCubeColor(double sceneTime);
    /// Whether the spotlight shines at scene time t (SPOTLIGHT_LIT).
    static bool IsSpotlightLit(double sceneTime);

    /// The function of the focus motion: the focus object 3.25 above the drone along its up
    /// direction (both arguments are ignored).
    void MoveFocusObject(GameObject* object, const GameTime& gameTime);

    /// This frame's lights: the directional light with its shadow, four ceiling lights and the
    /// door light, the flash light while the flash is lit and the spotlight after 10.6 s. A light
    /// whose carrier model is missing is left out.
    LightData MakeLightData(const GameTime& gameTime);
    /// The lights at that time with the flash light lit or not.
    LightData MakeLightData(const GameTime& gameTime, bool flashLit);
    std::optional<LightData> FrameLightsAt(const GameTime& gameTime, bool flashLit) override;

    GameModel* GetHallway() const { return m_hallway; }
    GameModel* GetHallwayWindows() const { return m_hallwayWindows; }
    GameModel* GetStartRoom() const { return m_startRoom; }
    GameModel* GetBigDoor() const { return m_bigDoor; }
    GameModel* GetSmallDoor() const { return m_smallDoor; }
    GameModel* GetDrone() const { return m_drone; }
    GameModel* GetSphere() const { return m_heatSphere; }
    GameModel* GetSignalCube() const { return m_signalCube; }
    GameVertex* GetSpotlightVertex() const { return m_spotlightVertex.get(); }
    const std::shared_ptr<PlanarMirror>& GetPlanarMirror() const { return m_planarMirror; }
    GameObject& GetFocusObject() { return m_focusObject; }
    GameObject& GetDroneLookTarget() { return m_droneLookTarget; }
    DirectionalLight& GetDirectionalLight() { return m_directionalLight; }
    PositionalLight& GetDoorLight() { return m_doorLight; }
    PositionalLight& GetFlashLight() { return m_flashLight; }
    Spotlight& GetSpotlight() { return m_spotlight; }
    const std::vector<std::shared_ptr<Motion>>& GetMotions() const { return m_motions; }
    const PositionalLight& GetPosLight1() const { return m_ceilingLights[0]; }
    const PositionalLight& GetPosLight2() const { return m_ceilingLights[1]; }
    const PositionalLight& GetPosLight3() const { return m_ceilingLights[2]; }
    const PositionalLight& GetPosLight4() const { return m_ceilingLights[3]; }

    // The passes as configured (read-only).
    const SsaoPass& GetSsaoPass() const { return m_ssaoPass; }
    const SsaoApplyPass& GetSsaoApplyPass() const { return m_ssaoApply; }
    const MirrorPass& GetMirrorPass() const { return m_mirrorPass; }
    const HeatMaskPass& GetHeatMaskPass() const { return m_heatMaskPass; }
    const ShadowMapPass& GetShadowPass() const { return m_shadowPass; }
    const LitModelPass& GetDronePass() const { return m_dronePass; }
    const LitModelPass& GetStartRoomPass() const { return m_startRoomPass; }
    const LitModelPass& GetSetPass() const { return m_setPass; }
    const ParticlePass& GetParticlePass() const { return m_particlePass; }
    const SolidColorPass& GetSignalCubePass() const { return m_signalCubePass; }
    const WindowPanePass& GetWindowPass() const { return m_windowPass; }
    const CompositionPass& GetCompositionPass() const { return m_compositionPass; }
    /// What the last Draw composed to the window.
    Composition GetLastComposition() const { return m_lastComposition; }

protected:
    void InitializeScene(DerEngine* engine) override;
    std::vector<std::pair<GameObject*, std::string>> EditableObjects() override;
    void FinalizeScene(DerEngine* engine) override;
    void StartScript(DerEngine* engine, const GameTime& gameTime) override;
    void UpdateScene(const GameTime& gameTime) override;

private:
    void CreateDrone();
    void CreateSet();
    /// Fetches the programs and textures of every pass.
    void InitializePasses();

    GameModel* m_hallway = nullptr;
    GameModel* m_hallwayWindows = nullptr;
    GameModel* m_startRoom = nullptr;
    GameModel* m_bigDoor = nullptr;
    GameModel* m_smallDoor = nullptr;
    GameModel* m_drone = nullptr;
    // The sphere on the drone is SceneBase's m_heatSphere: drawn only into the heat mask.
    GameModel* m_signalCube = nullptr;

    GameObject m_droneLookTarget;
    std::shared_ptr<PlanarMirror> m_planarMirror;

    DirectionalLight m_directionalLight;
    PositionalLight m_ceilingLights[CEILING_LIGHTS];
    PositionalLight m_doorLight;
    PositionalLight m_flashLight;
    Spotlight m_spotlight;
    /// Declared after the lights: destroyed first, it lets go of the spotlight riding on it.
    std::unique_ptr<GameVertex> m_spotlightVertex;

    SsaoPass m_ssaoPass;
    MirrorPass m_mirrorPass;
    HeatMaskPass m_heatMaskPass;
    ShadowMapPass m_shadowPass;
    LitModelPass m_dronePass;
    LitModelPass m_startRoomPass;
    LitModelPass m_setPass;
    SsaoApplyPass m_ssaoApply;
    ParticlePass m_particlePass;
    SolidColorPass m_signalCubePass;
    WindowPanePass m_windowPass;
    CompositionPass m_compositionPass;
    Composition m_lastComposition = Composition::DofAndHeat;
};

} // namespace tav
