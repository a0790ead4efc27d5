#pragma once

#include "demo/passes/PassInput.h"
#include "demo/passes/TimeWindow.h"

#include <memory>

namespace tav
{

class Camera;
class DOFandHeatShader;
class GameObject;
class HeatDistortionShader;
class ScreenPlaneShader;
class SceneTargets;
class Texture;
struct GameTime;

/// What the composition pass draws to the window.
enum class Composition
{
    DofAndHeat,     ///< depth of field combined with heat distortion
    HeatDistortion, ///< heat distortion alone
    PlainCopy,      ///< the picture copied as it is ("screen plane")
};

/// How a scene composes its picture.
struct CompositionSettings
{
    /// The scene times in which the picture goes through depth of field (while the switch is on).
    TimeWindow dofWindow = TimeWindow::Never();
    /// Copy the picture as it is: no depth of field and no heat distortion.
    bool plainCopy = false;
    /// The camera's lens: the depth of field's blur radius in pixels per unit of difference between
    /// a pixel's inverse eye depth and the focus point's. Focused 5 units out the standard lens keeps
    /// 4 to 6.7 units within a pixel; focused 32 units out, everything from 12.3 units to the sky.
    float lensPixels = STANDARD_LENS_PIXELS;

    static constexpr float STANDARD_LENS_PIXELS = 20.0f;
};

/// The composition pass: the scene target brought to the window through "dof and heat" or
/// "heat distortion", chosen by the depth-of-field switch and the scene's time window, or copied
/// plainly with "screen plane".
class CompositionPass
{
public:
    /// focusObject is the depth-of-field focus (unused by a plain copy).
    CompositionPass(SceneTargets& targets, GameObject& focusObject, CompositionSettings settings);

    /// The composition at scene time t with the depth-of-field switch as given.
    static Composition Choose(const CompositionSettings& settings, double sceneTime, bool dofEnabled);
    /// The depth-buffer value of the focus object's position seen through the camera.
    static float FocusDepth(Camera& camera, GameObject& focusObject);

    /// Fetches the programs it composes with (and the texture "heat distortion").
    void Initialize();
    /// Draws into frame buffer 0 at the window viewport and leaves its depth at 1.0 everywhere, as
    /// a clear would, for what is drawn over the picture; answers what it drew.
    Composition Run(const GameTime& gameTime, Camera& camera, float heatFactor, double sceneTime);

    const CompositionSettings& GetSettings() const { return m_settings; }

    /// The values of a Run beyond the camera and the scene time.
    struct Values
    {
        float heatFactor = 0.0f;
        Composition composition = Composition::HeatDistortion;
        /// The time handed to the distortion program (none for a plain copy).
        bool hasShaderTime = false;
        float shaderTime = 0.0f;
    };
    /// What the last Run was handed (camera, scene time; the source is m_sceneRT, and the mask
    /// m_heatMaskRT unless it makes a plain copy) and the values it composed with.
    const PassInput& GetReceived() const { return m_received; }
    const Values& GetReceivedValues() const { return m_receivedValues; }

private:
    /// Draws the chosen composition's program (which must be there) over the whole window, from the
    /// scene picture (which depth of field needs) and the heat mask.
    void DrawPicture(Composition composition, const GameTime& gameTime, Camera& camera, float heatFactor,
                     const RenderTexture* scene, const RenderTexture* heatMask);

    SceneTargets& m_targets;
    GameObject& m_focusObject;
    CompositionSettings m_settings;
    std::shared_ptr<DOFandHeatShader> m_dofAndHeat;
    std::shared_ptr<HeatDistortionShader> m_heatDistortion;
    std::shared_ptr<Texture> m_heatNoise;
    std::shared_ptr<ScreenPlaneShader> m_screenPlane;
    PassInput m_received;
    Values m_receivedValues;
};

} // namespace tav
