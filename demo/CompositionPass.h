#pragma once

#include "demo/SceneKind.h"
#include "demo/TimeWindow.h"

#include <memory>

namespace tav
{

class Camera;
class DOFandHeatShader;
class GameObject;
class HeatDistortionShader;
class SceneTargets;
class Texture;
struct GameTime;

/// What the composition pass draws to the window.
enum class Composition
{
    DofAndHeat,     ///< depth of field combined with heat distortion
    HeatDistortion, ///< heat distortion alone
    PlainCopy,      ///< no composition pass: the scene copies its picture itself
};

/// The composition pass: the scene target brought to the window through "dof and heat" or
/// "heat distortion", chosen by the depth-of-field switch and the scene's time window.
class CompositionPass
{
public:
    CompositionPass(SceneTargets& targets, SceneKind scene, GameObject& focusObject);

    /// The scene times in which a scene composes with depth of field (while the switch is on).
    static TimeWindow DofWindow(SceneKind scene);
    /// The composition of a scene at scene time t with the depth-of-field switch as given.
    static Composition Choose(SceneKind scene, double sceneTime, bool dofEnabled);
    /// The depth-buffer value of the focus object's position seen through the camera.
    static float FocusDepth(Camera& camera, GameObject& focusObject);

    /// Fetches both programs and the texture "heat distortion".
    void Initialize();
    /// Draws into frame buffer 0 at the window viewport; answers what it drew.
    Composition Run(const GameTime& gameTime, Camera& camera, float heatFactor, double sceneTime);

private:
    SceneTargets& m_targets;
    SceneKind m_scene;
    GameObject& m_focusObject;
    std::shared_ptr<DOFandHeatShader> m_dofAndHeat;
    std::shared_ptr<HeatDistortionShader> m_heatDistortion;
    std::shared_ptr<Texture> m_heatNoise;
};

} // namespace tav
