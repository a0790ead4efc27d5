#pragma once

#include "demo/passes/ModelList.h"
#include "demo/passes/PassInput.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

namespace tav
{

class Camera;
class FrameState;
class GameModel;
class RenderTexture;
class SceneTargets;
class SimpleColorAnimationShader;
class SimpleColorShader;
class ScissorBox;
class SimpleNormalShader;

/// The heat-mask pass: into m_heatMaskRT the heat sphere's normals where it is in front of
/// everything else, black elsewhere. The occluders are drawn after the sphere in black with
/// alpha 0 and hide it through the depth test. While the sphere is out of the camera's view the
/// mask is only cleared, and not even that when it is still black from the last time.
class HeatMaskPass
{
public:
    HeatMaskPass(SceneTargets& targets, const FrameState& frame, GameModel* const& sphere, ModelList staticOccluders,
                 ModelList skinnedOccluders);

    /// Fetches "simpleNormal", "simpleColor" and "simple color animation".
    void Initialize();
    /// Leaves frame buffer 0 and the window viewport.
    void Run(Camera& camera, double sceneTime);

    /// The heat sphere (the scene's pointer, null while the model is missing).
    GameModel* GetSphere() const { return m_sphere; }
    const ModelList& GetStaticOccluders() const { return m_staticOccluders; }
    const ModelList& GetSkinnedOccluders() const { return m_skinnedOccluders; }

    /// Whether the occluders are drawn only over the sphere's pixels (on by default; off draws
    /// them over the whole mask, to the same picture).
    void SetConfinesOccluders(bool confines) { m_confinesOccluders = confines; }

    /// What the last Run was handed: camera and scene time, and the mask it draws into.
    const PassInput& GetReceived() const { return m_received; }

private:
    /// Scissors the mask to the pixels of the sphere's boxes under cullVolume (clip from world),
    /// narrowed to the frame's box, and narrows cullVolume to the sphere's pixels. True: the
    /// occluders are to be drawn (with nothing changed when the sphere reaches to or behind the
    /// eye, and its pixels have no bounds).
    bool ConfineToSphere(const RenderTexture& mask, glm::mat4& cullVolume, ScissorBox& scissor) const;

    SceneTargets& m_targets;
    const FrameState& m_frame;
    GameModel* const& m_sphere;
    ModelList m_staticOccluders;
    ModelList m_skinnedOccluders;
    std::shared_ptr<SimpleNormalShader> m_normal;
    std::shared_ptr<SimpleColorShader> m_color;
    std::shared_ptr<SimpleColorAnimationShader> m_colorAnimation;
    bool m_confinesOccluders = true;
    /// The mask's content version when this pass last left it black without drawing (0: it did not).
    uint64_t m_clearedVersion = 0;
    PassInput m_received;
};

} // namespace tav
