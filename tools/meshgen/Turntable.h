#pragma once

#include "tools/meshgen/MeshData.h"

#include <string>
#include <vector>

namespace tav
{
namespace meshgen
{

/// How a model is looked at by the turntable renderer.
struct TurntableOptions
{
    int width = 960;
    int height = 600;
    float time = -1.0f;  // animation time in seconds; negative: bind pose
    float yaw = 30.0f;   // degrees about y
    float pitch = 20.0f; // camera elevation in degrees
    bool inside = false; // look from eye towards target (for the sets) instead of orbiting
    glm::vec3 eye{0.0f};
    glm::vec3 target{0.0f, 0.0f, -1.0f};
};

/// Renders models (authoring frame, flat colours per material, one light) into a PNG through a
/// hidden GL context; the sets share one frame, so several can be shown together. Answers
/// false when no context can be made or the file fails.
bool RenderTurntable(const std::vector<ModelData>& models, const std::string& pngPath, const TurntableOptions& options);

} // namespace meshgen
} // namespace tav
