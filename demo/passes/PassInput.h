#pragma once

#include "scene/LightData.h"

#include <cstdint>

namespace tav
{

class Camera;
class RenderTexture;
class Shader;

/// What one Run of a pass was handed, as the pass kept it: the scene's tables compare it with what
/// the frame should give each pass. A pass fills the fields of the arguments it takes and leaves
/// the others at their defaults; it writes the record when a Run begins, whatever the Run then
/// draws, so nothing of it is read back from the picture path.
struct PassInput
{
    /// Runs since the pass was made, this one counted (0: none yet).
    uint64_t runs = 0;
    /// The camera the pass drew through (the shadow camera for a shadow map); null for none.
    const Camera* camera = nullptr;
    /// The scene time the pass was given (seconds since the scene's Start).
    double sceneTime = 0.0;
    /// Whether the pass was handed a light list, and a copy of it.
    bool hasLights = false;
    LightData lights;
    /// The program the pass chose to draw with, where it chooses one (a lit group's plain or
    /// normal-mapped program, the smoke program, the glass program).
    const Shader* program = nullptr;
    /// The render target the pass draws into; null for the target bound when it runs.
    const RenderTexture* target = nullptr;
    /// The render target whose colour the pass samples (the cube map of the glass, the mirror's
    /// picture of the panes, the scene picture of the composition, the occlusion term of the SSAO
    /// apply), taken from what the pass hands its draw; null for none.
    const RenderTexture* source = nullptr;
    /// A second render target the pass samples, as a mask (the heat mask of a composition with
    /// heat distortion), taken from what it hands its draw; null for none.
    const RenderTexture* mask = nullptr;
};

} // namespace tav
