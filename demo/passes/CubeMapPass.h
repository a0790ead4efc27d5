#pragma once

#include "demo/passes/ModelList.h"

#include <glm/glm.hpp>

#include <memory>

namespace tav
{

class Camera;
class CubeMapBlinnPhong;
class CubeMapCreatorAniShader;
class CubeMapCreatorShader;
class LightData;
class SceneTargets;

/// The cube-map pass: the surroundings of one point into the six faces of m_cubeMapRT, one
/// layered draw per model.
class CubeMapPass
{
public:
    enum class Kind
    {
        Lit,   ///< statics lit by the LightData with "cube map blinn" (skinned unused)
        Unlit, ///< skinned with "cube map creator animation", statics with "cube map creator"
    };

    CubeMapPass(SceneTargets& targets, Kind kind, ModelList skinned, ModelList statics);

    /// Fetches the programs of the kind.
    void Initialize();
    /// The lit kind: clears the faces (and copies the target's clear texture into them when it
    /// has one), draws, and leaves frame buffer 0 and the window viewport.
    void Run(const glm::vec3& centre, Camera& camera, const LightData& lights, double sceneTime);
    /// The unlit kind, which needs neither a camera nor lights; the same clearing and state.
    void Run(const glm::vec3& centre, double sceneTime);

private:
    void Capture(const glm::vec3& centre, Camera* camera, const LightData* lights, double sceneTime);

    SceneTargets& m_targets;
    Kind m_kind;
    ModelList m_skinned;
    ModelList m_statics;
    std::shared_ptr<CubeMapBlinnPhong> m_lit;
    std::shared_ptr<CubeMapCreatorAniShader> m_unlitAnimation;
    std::shared_ptr<CubeMapCreatorShader> m_unlit;
};

} // namespace tav
