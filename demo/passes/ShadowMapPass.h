#pragma once

#include "demo/passes/CaptureKey.h"
#include "demo/passes/ModelList.h"

#include <cstdint>
#include <vector>

#include <memory>

namespace tav
{

class Lightsource;
class ShadowCamera;
class SimpleColorAnimationShader;
class SimpleColorShader;

/// The shadow-map pass: the depth of the scene's models, seen through one shadow camera, into its
/// depth target, with a polygon offset and front faces culled. A map is drawn again only when
/// something it shows changed: the shadow camera's matrices, the models drawn, their meshes'
/// matrices and poses, or the map itself since this pass drew it (one record per map).
class ShadowMapPass
{
public:
    /// skinned are drawn with "simple color animation", statics with "simpleColor".
    ShadowMapPass(float offsetFactor, float offsetUnits, ModelList skinned, ModelList statics);

    /// Fetches the programs by name.
    void Initialize();
    /// Renders one shadow map; restores culling, colour writes, polygon offset, frame buffer 0
    /// and the window viewport (the same state when the map is kept).
    void Run(ShadowCamera& shadowCamera, double sceneTime);

    /// How many maps were drawn (Runs that kept one do not count).
    uint64_t GetRenderCount() const { return m_renderCount; }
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

private:
    float m_offsetFactor;
    float m_offsetUnits;
    ModelList m_skinned;
    ModelList m_statics;
    std::shared_ptr<SimpleColorAnimationShader> m_colorAnimation;
    std::shared_ptr<SimpleColorShader> m_color;
    std::vector<CaptureRecord> m_records; ///< the last capture of each map, oldest first
    CaptureKey m_key;                     ///< this Run's, kept for its storage
    uint64_t m_renderCount = 0;
};

} // namespace tav
