#pragma once

#include "demo/passes/CaptureKey.h"
#include "demo/passes/KeptDepthLayer.h"
#include "demo/passes/ModelList.h"
#include "demo/passes/PassInput.h"
#include "scene/ClipBox.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace tav
{

class FrameState;
class Lightsource;
class RenderTexture;
class ShadowCamera;
class SimpleColorAnimationShader;
class SimpleColorShader;

/// The shadow-map pass: the depth of the scene's models, seen through one shadow camera, into its
/// depth target, with a polygon offset and front faces culled. A map is drawn again only when
/// something it shows changed: the shadow camera's matrices, the models drawn, their meshes'
/// matrices and poses, or the map itself since this pass drew it (one record per map).
///
/// While skinned models move over statics that stand still, the statics' depth is kept in a layer
/// of the map's own once they stand still from one drawing to the next: a drawing then copies it
/// back only where the skinned models were drawn last time or reach now (their posed boxes), and
/// draws them there. The depths are those of drawing every model again.
class ShadowMapPass
{
public:
    /// skinned are drawn with "simple color animation", statics with "simpleColor"; frame is the
    /// record of the state the scene's frames draw in.
    ShadowMapPass(const FrameState& frame, float offsetFactor, float offsetUnits, ModelList skinned, ModelList statics);

    /// Fetches the programs by name.
    void Initialize();
    /// Renders one shadow map; restores culling, colour writes, polygon offset, frame buffer 0
    /// and the window viewport (the same state when the map is kept).
    void Run(ShadowCamera& shadowCamera, double sceneTime);

    /// How many maps were drawn (Runs that kept one do not count).
    uint64_t GetRenderCount() const { return m_renderCount; }
    /// How many times the statics were drawn into a kept layer.
    uint64_t GetStaticsRenderCount() const { return m_staticsRenderCount; }
    /// How many pixels the last drawing of a map wrote (the whole map, or the part restored
    /// around the skinned models).
    int64_t GetLastDrawnPixels() const { return m_lastDrawnPixels; }
    /// Whether the statics are kept in a layer of their own while they stand still (the default);
    /// off, every drawing draws every model into the whole map.
    void SetKeepsStatics(bool keeps) { m_keepsStatics = keeps; }
    /// The next Run of every map draws it whatever its inputs.
    void Invalidate() { m_records.clear(); }

    /// Clears the shadow camera's depth target to the far depth, so that a pass reading it before
    /// its first shadow pass reads a defined map.
    static void ClearToFarDepth(ShadowCamera* shadowCamera);
    /// The same for every shadow camera of a light (a scene calls it once its lights have their
    /// shadow cameras).
    static void ClearShadowMaps(Lightsource& light);

    float GetOffsetFactor() const { return m_offsetFactor; }
    float GetOffsetUnits() const { return m_offsetUnits; }
    const ModelList& GetSkinned() const { return m_skinned; }
    const ModelList& GetStatics() const { return m_statics; }

    /// How many of the last Runs' inputs the pass keeps (a scene draws up to two maps a frame).
    static constexpr size_t KEPT_INPUTS = 2;
    /// What the Run `back` Runs before the last was handed (0: the last one): the shadow camera,
    /// its map and the scene time. An empty record for a Run further back than KEPT_INPUTS - 1 or
    /// before the first.
    const PassInput& GetReceived(size_t back = 0) const;

private:
    /// What the pass knows of one map.
    struct MapRecord
    {
        CaptureRecord capture; ///< the map's last drawing
        /// The statics of the last drawing (their shadow camera, program and transforms).
        CaptureKey staticsKey;
        std::unique_ptr<KeptDepthLayer> statics; ///< their depth alone, once they stood still
        bool staticsKept = false;                ///< whether statics holds those of staticsKey
        /// As of the last drawing: the map holds the kept statics everywhere but in skinnedPixels,
        /// where the skinned models were drawn over them.
        bool overKeptStatics = false;
        ClipBox::PixelRect skinnedPixels;
    };

    void MakeStaticsKey(CaptureKey& key, const glm::mat4& view, const glm::mat4& projection, double sceneTime) const;
    /// Draws the skinned models over the kept statics, restored where needed (the map bound in
    /// the drawing state; m_staticsKey made for this drawing, whose bytes it may take). False, with the map
    /// untouched, when that cannot be done this time.
    bool DrawOverKeptStatics(MapRecord& record, const RenderTexture& target, bool untouched, const glm::mat4& view,
                             const glm::mat4& projection, double sceneTime);
    void DrawSkinned(const glm::mat4& view, const glm::mat4& projection, double sceneTime);
    void DrawStatics(const glm::mat4& view, const glm::mat4& projection, double sceneTime);

    const FrameState& m_frame;
    float m_offsetFactor;
    float m_offsetUnits;
    ModelList m_skinned;
    ModelList m_statics;
    std::shared_ptr<SimpleColorAnimationShader> m_colorAnimation;
    std::shared_ptr<SimpleColorShader> m_color;
    std::vector<MapRecord> m_records; ///< one per map, oldest first
    CaptureKey m_key;                 ///< this Run's, kept for its storage
    CaptureKey m_staticsKey;          ///< the part of it the statics give, made first
    bool m_keepsStatics = true;
    uint64_t m_renderCount = 0;
    uint64_t m_staticsRenderCount = 0;
    int64_t m_lastDrawnPixels = 0;
    std::array<PassInput, KEPT_INPUTS> m_received; ///< by run count modulo KEPT_INPUTS
    uint64_t m_receivedRuns = 0;
    PassInput m_noInput;
};

} // namespace tav
