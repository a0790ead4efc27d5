#pragma once

#include "demo/SceneBase.h"
#include "demo/passes/BloodSplatterPass.h"
#include "demo/passes/CompositionPass.h"
#include "demo/passes/CubeMapPass.h"
#include "demo/passes/GlassPass.h"
#include "demo/passes/HeatMaskPass.h"
#include "demo/passes/LitModelPass.h"
#include "demo/passes/OverlayPass.h"
#include "demo/passes/ParticlePass.h"
#include "demo/passes/ShadowMapPass.h"
#include "demo/passes/SsaoApplyPass.h"
#include "demo/passes/SsaoPass.h"
#include "effects/MuzzleFlash.h"
#include "scene/LightData.h"
#include "scene/PositionalLight.h"
#include "scene/Spotlight.h"

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tav
{

class GameVertex;
class Texture;

/// The hangar scene: the drone glides in and hovers by the glass jar that glows orange from
/// inside; the figure comes in, walks up the ramp and runs; the drone turns red, brings out its
/// gun and fires; blood splatters cover the picture, which fades to black, comes back, fades
/// again and ends with the logo on black.
class HelloTavScene : public SceneBase
{
public:
    static constexpr double DURATION = 78.0;
    static constexpr int SPLATTER_COUNT = 20;
    /// Scene time of the first switch from the first splatter to the next.
    static constexpr double FIRST_SPLATTER_SWITCH = 51.0;
    /// The scene times in which the gun fires: the muzzle flash and the muzzle light.
    static const TimeWindow GUN_FIRING;
    /// The scene times in which the blood splatters cover the picture.
    static const TimeWindow SPLATTERS;

    /// What the overlay step draws at one scene time.
    struct Overlay
    {
        bool black = false; ///< the black screen is drawn
        float blackAlpha = 0.0f;
        bool logo = false;      ///< the logo is drawn over it
        float logoAlpha = 0.0f; ///< (drawn with alpha 0 outside its fades)
    };

    /// The focus script's choice at one scene time.
    enum class FocusTarget
    {
        Unchanged,
        Spotlight,
        Jar,
        FigureHigh, ///< 6.2 above the figure
        FigureLow,  ///< 2.5 above the figure
    };
    enum class DroneSkin
    {
        Unchanged,
        Red,
        Normal,
    };
    struct FocusStep
    {
        FocusTarget target = FocusTarget::Unchanged;
        DroneSkin skin = DroneSkin::Unchanged;
    };

    HelloTavScene();
    ~HelloTavScene() override;

    const char* GetName() override { return "HelloTavScene"; }
    double GetDuration() override { return DURATION; }
    /// Also puts the drone's own texture back, so no later user of the shared "drone" material
    /// inherits the red one.
    void Stop(DerEngine* engine, const GameTime& gameTime) override;
    void Draw(const GameTime& gameTime) override;
    /// Also fixes the splatter durations (drawn again from the seed) and the muzzle flash; the
    /// camera shakes take it when Start makes them.
    void SeedRandomSources(uint32_t seed) override;

    /// The overlay of scene time t.
    static Overlay OverlayAt(double t);
    /// The focus script's row for scene time t.
    static FocusStep FocusStepAt(double t);
    /// The muzzle light's linear and quadratic attenuation for the clock value now.
    static glm::vec2 MuzzleAttenuation(double now);

    /// This frame's lights (also rewrites the muzzle light's attenuation while the gun fires).
    LightData MakeLightData(const GameTime& gameTime);
    /// The lights at that time with the flash light lit or not (the muzzle light as it is).
    LightData MakeLightData(const GameTime& gameTime, bool flashLit);
    std::optional<LightData> FrameLightsAt(const GameTime& gameTime, bool flashLit) override;
    /// The heat distortion without depth of field, the splatters with the black coming up, and
    /// the logo over the black.
    std::vector<double> WarmUpMoments() const override;
    /// The focus script: moves the focus object and swaps the drone's texture.
    void MoveFocusObject(GameObject* target, const GameTime& gameTime);

    const std::vector<double>& GetSplatterDurations() const { return m_bloodSplatterPass.GetDurations(); }
    const std::vector<GLuint>& GetSplatterTextures() const { return m_bloodSplatterPass.GetTextures(); }
    const BloodSplatterPass& GetBloodSplatterPass() const { return m_bloodSplatterPass; }
    /// What the last Draw composed to the window.
    Composition GetLastComposition() const { return m_lastComposition; }
    GameModel* GetDrone() const { return m_drone; }
    GameModel* GetDroneMG() const { return m_droneMG; }
    GameModel* GetDude() const { return m_dude; }
    GameModel* GetJar() const { return m_tavGlas; }
    GameObject& GetFocusObject() { return m_focusObject; }
    GameObject& GetDroneLookHelper() { return m_droneLookHelper; }
    Spotlight& GetMainLight() { return m_mainLight; }
    Spotlight& GetSpotlight() { return m_spotlight; }
    PositionalLight& GetJarLight() { return m_jarLight; }
    PositionalLight& GetFlashLight() { return m_flashLight; }
    PositionalLight& GetMuzzleLight() { return m_muzzleLight; }
    const std::vector<std::shared_ptr<Motion>>& GetMotions() const { return m_motions; }

    /// The scene times in which the gun fires: the muzzle flash and the muzzle light.
    const TimeWindow& GetGunFiringWindow() const { return GUN_FIRING; }
    /// The scene times in which the blood splatters cover the picture.
    const TimeWindow& GetSplatterWindow() const { return SPLATTERS; }
    // The configured passes, in the order Draw runs them.
    const CubeMapPass& GetCubeMapPass() const { return m_cubeMapPass; }
    const HeatMaskPass& GetHeatMaskPass() const { return m_heatMaskPass; }
    const ShadowMapPass& GetShadowPass() const { return m_shadowPass; }
    const SsaoPass& GetSsaoPass() const { return m_ssaoPass; }
    const SsaoApplyPass& GetSsaoApplyPass() const { return m_ssaoApply; }
    const LitModelPass& GetDronePass() const { return m_dronePass; }
    const LitModelPass& GetFigurePass() const { return m_figurePass; }
    const LitModelPass& GetDoorPass() const { return m_doorPass; }
    const LitModelPass& GetHangarPass() const { return m_hangarPass; }
    const GlassPass& GetGlassPass() const { return m_glassPass; }
    const ParticlePass& GetParticlePass() const { return m_particlePass; }
    const CompositionPass& GetCompositionPass() const { return m_compositionPass; }
    const OverlayPass& GetBlackPass() const { return m_blackPass; }
    const OverlayPass& GetLogoPass() const { return m_logoPass; }
    /// The diffuse texture of the drone's first material (what the focus script swaps).
    std::shared_ptr<Texture> GetDroneTexture() const;
    const MuzzleFlash& GetMuzzleFlash() const { return m_muzzleFlash; }
    GameModel* GetHeatSphere() const { return m_heatSphere; }

protected:
    void InitializeScene(DerEngine* engine) override;
    std::vector<std::pair<GameObject*, std::string>> EditableObjects() override;
    void FinalizeScene(DerEngine* engine) override;
    void StartScript(DerEngine* engine, const GameTime& gameTime) override;

private:
    /// The hangar, its two stacks of boxes and the doors.
    void CreateSet();
    /// The figure, at the foot of the ramp, facing the jar.
    void CreateFigure();
    /// The jar with its light, cap and label, and the drone's look target below it.
    void CreateJar();
    /// The drone with its gun, muzzle flash and lights, the heat sphere and the spotlight on its
    /// lamp; remembers the drone material's texture for Stop.
    void CreateDrone();
    void SetDroneTexture(const std::shared_ptr<Texture>& texture);
    void AddScriptMotions();

    GameModel* m_drone = nullptr;
    GameModel* m_droneMG = nullptr;
    GameModel* m_bigDoor = nullptr;
    GameModel* m_smallDoor = nullptr;
    GameModel* m_hangar = nullptr;
    GameModel* m_hangarBoxes = nullptr;
    GameModel* m_hangarBoxes2 = nullptr;
    GameModel* m_dude = nullptr;
    GameModel* m_tavGlas = nullptr;
    GameModel* m_tavTav = nullptr;
    GameModel* m_tavCap = nullptr;

    std::shared_ptr<Texture> m_droneRedTexture;
    std::shared_ptr<Texture> m_droneMainTexture;
    /// The drone material's texture when the scene was initialized; Stop puts it back.
    std::shared_ptr<Texture> m_droneTextureBefore;
    bool m_droneTextureSaved = false;
    Composition m_lastComposition = Composition::HeatDistortion;

    std::mt19937 m_rng;
    std::normal_distribution<double> m_splatterDurationDistribution{0.1, 0.1};

    PositionalLight m_flashLight;
    PositionalLight m_jarLight;
    PositionalLight m_muzzleLight;
    Spotlight m_mainLight;
    Spotlight m_spotlight;

    GameObject m_droneLookHelper;
    GameObject m_upTarget;
    MuzzleFlash m_muzzleFlash;
    std::unique_ptr<GameVertex> m_droneVertex;

    SsaoPass m_ssaoPass;
    CubeMapPass m_cubeMapPass;
    HeatMaskPass m_heatMaskPass;
    ShadowMapPass m_shadowPass;
    LitModelPass m_dronePass;
    LitModelPass m_figurePass;
    LitModelPass m_doorPass;
    LitModelPass m_hangarPass;
    GlassPass m_glassPass;
    SsaoApplyPass m_ssaoApply;
    ParticlePass m_particlePass;
    CompositionPass m_compositionPass;
    BloodSplatterPass m_bloodSplatterPass;
    OverlayPass m_blackPass;
    OverlayPass m_logoPass;
};

} // namespace tav
