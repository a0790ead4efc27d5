#pragma once

#include "demo/passes/CaptureKey.h"
#include "demo/passes/LitPass.h"
#include "demo/passes/ModelList.h"
#include "demo/passes/PassInput.h"

#include <glm/glm.hpp>

#include <memory>

namespace tav
{

class Camera;
class CubeMapBlinnPhong;
class CubeMapCreatorAniShader;
class CubeMapCreatorShader;
class CubeFaceLayers;
class FrameState;
class LightData;
class RenderTexture;
class SceneTargets;

/// The cube-map pass: the surroundings of one point into the six faces of m_cubeMapRT, one
/// layered draw per model. The faces are drawn again only when something they show changed:
/// each Run compares the values the capture is drawn from (centre, models, their meshes' matrices,
/// poses and surfaces, the lights, the camera for the lit kind, the target and its clear) with
/// those of the last capture, and keeps the faces when all are equal and the target untouched.
/// The unlit kind with both skinned and static models (and no clear texture) keeps the statics'
/// drawing in layers of its own, drawn again only when what they show changed: a capture then
/// copies them into the faces and draws the skinned models over them.
class CubeMapPass : public LitPass
{
public:
    enum class Kind
    {
        Lit,   ///< statics lit by the LightData with "cube map blinn" (skinned unused)
        Unlit, ///< skinned with "cube map creator animation", statics with "cube map creator"
    };

    CubeMapPass(SceneTargets& targets, const FrameState& frame, Kind kind, ModelList skinned, ModelList statics);
    ~CubeMapPass();

    /// Fetches the programs of the kind.
    void Initialize();
    /// The lit kind: clears the faces (and copies the target's clear texture into them when it
    /// has one), draws, and leaves frame buffer 0 and the window viewport.
    void Run(const glm::vec3& centre, Camera& camera, const LightData& lights, double sceneTime);
    /// The unlit kind, which needs neither a camera nor lights; the same clearing and state.
    void Run(const glm::vec3& centre, double sceneTime);
    /// The unlit kind seen by viewer: when the faces were drawn before and none of the models
    /// that show them (GetReaders) is in the viewer's sight, nothing this frame reads the faces,
    /// and they are left as they are.
    void Run(const glm::vec3& centre, Camera& viewer, double sceneTime);

    /// The lit kind's program with the lights handed (the unlit kind draws with none).
    void ReportLitDraws(double sceneTime, const LightData& handed, LitDraws& draws) const override;

    Kind GetKind() const { return m_kind; }
    const ModelList& GetSkinned() const { return m_skinned; }
    const ModelList& GetStatics() const { return m_statics; }

    /// The models that show the faces: those the passes sampling the cube target named to the
    /// targets (the glass passes' glass). A Run with a viewer that sees none of them, their time
    /// windows counted, draws nothing; the next Run that sees one compares the inputs with those
    /// of the faces' last drawing as always. Every Run captures while there are none, before the
    /// first capture, and once the faces were shown through another view than the camera.
    ModelList GetReaders() const;
    /// How many Runs left the faces alone because no reader was in sight.
    uint64_t GetUnseenCount() const { return m_unseenCount; }

    /// How many times the faces were drawn (Runs that kept them do not count).
    uint64_t GetRenderCount() const { return m_renderCount; }
    /// The next Run draws the faces whatever their inputs.
    void Invalidate()
    {
        m_record.Forget();
        m_keptStaticsKey.Clear();
    }
    /// Whether the unlit kind keeps the statics' drawing aside (on by default; off, every
    /// capture draws every model).
    void SetKeepsStatics(bool keep) { m_keepsStatics = keep; }
    /// How many times the kept statics were drawn.
    uint64_t GetStaticsRenderCount() const { return m_staticsRenderCount; }

    /// What the last Run was handed: scene time, the lights and camera of the lit kind (the
    /// viewer of the unlit kind's third form), and the cube target; with the centre apart.
    const PassInput& GetReceived() const { return m_received; }
    const glm::vec3& GetReceivedCentre() const { return m_receivedCentre; }

private:
    void Capture(const glm::vec3& centre, Camera* camera, const LightData* lights, Camera* viewer, double sceneTime);
    /// Whether viewer may see one of the readers at sceneTime.
    bool AnyReaderInSight(Camera& viewer, double sceneTime) const;
    void MakeKey(CaptureKey& key, const RenderTexture& target, const glm::vec3& centre, Camera* camera,
                 const LightData* lights, double sceneTime) const;
    /// The part of the unlit key the statics are drawn from.
    void MakeStaticsKey(CaptureKey& key, const RenderTexture& target, const glm::vec3& centre, double sceneTime) const;
    /// The layers holding the statics' drawing for this capture, drawn first where their inputs
    /// changed; null where the capture draws every model itself.
    const CubeFaceLayers* KeptStatics(const RenderTexture& target, const glm::vec3& centre, double sceneTime);

    SceneTargets& m_targets;
    const FrameState& m_frame;
    Kind m_kind;
    ModelList m_skinned;
    ModelList m_statics;
    uint64_t m_unseenCount = 0;
    std::shared_ptr<CubeMapBlinnPhong> m_lit;
    std::shared_ptr<CubeMapCreatorAniShader> m_unlitAnimation;
    std::shared_ptr<CubeMapCreatorShader> m_unlit;
    CaptureRecord m_record;
    CaptureKey m_key; ///< this frame's, kept for its storage
    uint64_t m_renderCount = 0;
    bool m_keepsStatics = true;
    std::unique_ptr<CubeFaceLayers> m_keptStatics;
    CaptureKey m_keptStaticsKey; ///< what m_keptStatics holds; empty when nothing
    CaptureKey m_staticsKey;     ///< this frame's, kept for its storage
    uint64_t m_staticsRenderCount = 0;
    PassInput m_received;
    glm::vec3 m_receivedCentre{0.0f};
};

} // namespace tav
