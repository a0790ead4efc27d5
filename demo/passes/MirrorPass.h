#pragma once

#include "demo/passes/LitPass.h"
#include "demo/passes/ModelList.h"
#include "demo/passes/PassInput.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace tav
{

class BlinnPhongAnimationShader;
class BlinnPhongShader;
class Camera;
class GameModel;
class LightData;
class PlanarMirror;
class SceneTargets;
class SimpleColorShader;
class SmokeParticleShader;
class SmokeParticleSystem;

/// The matrices and lights of the reflected world, handed to a scene's own mirror extras.
struct MirrorView
{
    Camera& camera;
    const PlanarMirror& mirror;
    glm::mat4 projection; ///< the mirrored projection
    glm::mat4 view;       ///< the reflected view
    const LightData& lights;
    double sceneTime;
};

/// The mirror pass: the scene reflected in the planar mirror of the window panes, drawn into
/// m_mirrorRT only where the panes are (a depth mask: the near depth outside them, which no
/// fragment passes). Pixels outside the panes keep the clear colour; while no pane is in the
/// camera's view the target is only cleared, as nothing would pass the mask, and the extras are
/// not called.
class MirrorPass : public LitPass
{
public:
    using Extra = std::function<void(const MirrorView& view)>;

    /// windows marks the depth mask with "simpleColor"; skinned are drawn with "blinnphong
    /// animation" (not fetched when empty), statics with "blinnphong", smoke with "smoke particles".
    MirrorPass(SceneTargets& targets, const std::shared_ptr<PlanarMirror>& mirror, GameModel* const& windows,
               ModelList skinned, ModelList statics, std::vector<SmokeParticleSystem*> smoke);

    /// Drawn after the smoke while the mirrored (clockwise) winding is still set.
    void SetMirroredExtras(Extra extras) { m_mirroredExtras = std::move(extras); }
    /// Drawn after counter-clockwise winding is back, still inside the panes.
    void SetExtras(Extra extras) { m_extras = std::move(extras); }

    /// Fetches the programs by name.
    void Initialize();
    /// Does nothing without a mirror; leaves frame buffer 0, the window viewport, counter-clockwise
    /// front faces, the less depth test and the full depth range.
    void Run(Camera& camera, const LightData& lights, double sceneTime);

    /// The reflected models' and the smoke's programs with the lights handed (the extras draw
    /// through passes of their own, which report themselves).
    void ReportLitDraws(double sceneTime, const LightData& handed, LitDraws& draws) const override;

    /// The panes that mark the depth mask (the scene's model pointer as it is now).
    GameModel* GetWindows() const { return m_windows; }
    const ModelList& GetSkinned() const { return m_skinned; }
    const ModelList& GetStatics() const { return m_statics; }
    const std::vector<SmokeParticleSystem*>& GetSmoke() const { return m_smoke; }

    /// What the last Run was handed: camera, lights and scene time, and the mirror target.
    const PassInput& GetReceived() const { return m_received; }

private:

    SceneTargets& m_targets;
    const std::shared_ptr<PlanarMirror>& m_mirror;
    GameModel* const& m_windows;
    ModelList m_skinned;
    ModelList m_statics;
    std::vector<SmokeParticleSystem*> m_smoke;
    Extra m_mirroredExtras;
    Extra m_extras;
    std::shared_ptr<SimpleColorShader> m_color;
    std::shared_ptr<BlinnPhongAnimationShader> m_blinnPhongAnimation;
    std::shared_ptr<BlinnPhongShader> m_blinnPhong;
    std::shared_ptr<SmokeParticleShader> m_smokeShader;
    PassInput m_received;
};

} // namespace tav
