#pragma once

#include "demo/passes/ModelList.h"

#include <memory>

namespace tav
{

class Camera;
class GameModel;
class SceneTargets;
class SimpleColorAnimationShader;
class SimpleColorShader;
class SimpleNormalShader;

/// The heat-mask pass: into m_heatMaskRT the heat sphere's normals where it is in front of
/// everything else, black elsewhere. The occluders are drawn after the sphere in black with
/// alpha 0 and hide it through the depth test. While the sphere is out of the camera's view the
/// mask is only cleared.
class HeatMaskPass
{
public:
    HeatMaskPass(SceneTargets& targets, GameModel* const& sphere, ModelList staticOccluders,
                 ModelList skinnedOccluders);

    /// Fetches "simpleNormal", "simpleColor" and "simple color animation".
    void Initialize();
    /// Leaves frame buffer 0 and the window viewport.
    void Run(Camera& camera, double sceneTime);

private:
    SceneTargets& m_targets;
    GameModel* const& m_sphere;
    ModelList m_staticOccluders;
    ModelList m_skinnedOccluders;
    std::shared_ptr<SimpleNormalShader> m_normal;
    std::shared_ptr<SimpleColorShader> m_color;
    std::shared_ptr<SimpleColorAnimationShader> m_colorAnimation;
};

} // namespace tav
