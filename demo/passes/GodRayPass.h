#pragma once

#include "demo/passes/PassInput.h"

#include <glm/glm.hpp>

#include <memory>

namespace tav
{

class Camera;
class GodRayShader;
class ScreenPlaneShader;
class RenderTexture;
class SceneTargets;

/// The god-ray pass: light scattered from the god-ray mask towards a light position, added onto
/// the target it is drawn over (bound when it runs); marched into m_godRayRT first when the scene
/// has it, and the target bound again after, with its viewport.
class GodRayPass
{
public:
    explicit GodRayPass(SceneTargets& targets);

    /// Fetches "godRay" and "screen plane".
    void Initialize();
    /// Draws over target (null: the window, frame buffer 0 at the window's size); leaves target
    /// bound, blending off and the depth test on.
    void Run(Camera& camera, const glm::vec3& lightPosition, const RenderTexture* target);

    /// Maps the lower-right quarter quad (x 0..1, y -1..0) onto the whole screen.
    static glm::mat4 QuarterToScreenMatrix();

    /// What the last Run was handed: the camera (the source is m_godRayMaskRT), with the light
    /// position apart.
    const PassInput& GetReceived() const { return m_received; }
    const glm::vec3& GetReceivedLightPosition() const { return m_receivedLightPosition; }

private:
    SceneTargets& m_targets;
    std::shared_ptr<GodRayShader> m_godRay;
    std::shared_ptr<ScreenPlaneShader> m_screenPlane;
    PassInput m_received;
    glm::vec3 m_receivedLightPosition{0.0f};
};

} // namespace tav
