#pragma once

#include "demo/passes/ModelList.h"
#include "demo/passes/PassInput.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace tav
{

class Camera;
class SceneTargets;
class SimpleColorAnimationShader;
class SimpleColorShader;
class Skybox;

/// Models drawn in one flat colour.
struct ColoredModels
{
    ModelList models;
    glm::vec4 color;
};

/// The god-ray mask pass: into m_godRayMaskRT the sky where it is visible and the models in
/// their (dark) colours; a pixel nothing covers stays opaque white and acts as light.
class GodRayMaskPass
{
public:
    /// statics are drawn with "simpleColor" group by group, skinned with "simple color animation".
    GodRayMaskPass(SceneTargets& targets, Skybox* const& skybox, std::vector<ColoredModels> statics,
                   std::vector<ColoredModels> skinned);

    void Initialize();
    /// Leaves frame buffer 0 and the window viewport.
    void Run(Camera& camera, double sceneTime);

    const std::vector<ColoredModels>& GetStatics() const { return m_statics; }
    const std::vector<ColoredModels>& GetSkinned() const { return m_skinned; }

    /// What the last Run was handed: camera and scene time, and the mask it draws into.
    const PassInput& GetReceived() const { return m_received; }

private:
    SceneTargets& m_targets;
    Skybox* const& m_skybox;
    std::vector<ColoredModels> m_statics;
    std::vector<ColoredModels> m_skinned;
    std::shared_ptr<SimpleColorShader> m_color;
    std::shared_ptr<SimpleColorAnimationShader> m_colorAnimation;
    PassInput m_received;
};

} // namespace tav
