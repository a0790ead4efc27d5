#pragma once

#include "demo/passes/ModelList.h"

#include <memory>

namespace tav
{

class Lightsource;
class ShadowCamera;
class SimpleColorAnimationShader;
class SimpleColorShader;

/// The shadow-map pass: the depth of the scene's models, seen through one shadow camera, into its
/// depth target, with a polygon offset and front faces culled.
class ShadowMapPass
{
public:
    /// skinned are drawn with "simple color animation", statics with "simpleColor".
    ShadowMapPass(float offsetFactor, float offsetUnits, ModelList skinned, ModelList statics);

    /// Fetches the programs by name.
    void Initialize();
    /// Renders one shadow map; restores culling, colour writes, polygon offset, frame buffer 0
    /// and the window viewport.
    void Run(ShadowCamera& shadowCamera, double sceneTime);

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
};

} // namespace tav
