#pragma once

#include "demo/passes/ModelList.h"
#include "demo/passes/PassInput.h"

#include <GL/glew.h>

#include <memory>

namespace tav
{

class BlurShader;
class Camera;
class NormalLinearDepthAniShader;
class NormalLinearDepthShader;
class SceneTargets;
class SsaoShader;

/// The SSAO pass: normals and linear depth of the scene's models into m_normalDepthRT, the
/// occlusion term into m_ssaoRT, blurred horizontally into m_blurRT and vertically back into
/// m_ssaoRT. Does nothing while the registry's SSAO switch is off.
class SsaoPass
{
public:
    /// skinned are drawn with "normalLinearDepth animation" (not fetched when the list is empty),
    /// statics with "normalLinearDepth".
    SsaoPass(SceneTargets& targets, ModelList skinned, ModelList statics);

    /// Fetches the programs by name (the scene's Initialize).
    void Initialize();
    /// Answers whether the pass ran. Switches blending off itself; leaves it off, frame buffer 0
    /// and the window viewport. Its targets
    /// are read by the scene pass alone, so scenes run it last before that pass: its four small
    /// batches then reach the raster threads behind the maps, instead of each starting them
    /// anew at the head of the frame.
    bool Run(Camera& camera, double sceneTime, GLuint noiseTexture, float totalStrength, float area, float falloff,
             float radius);

    const ModelList& GetSkinned() const { return m_skinned; }
    const ModelList& GetStatics() const { return m_statics; }

    /// The noise texture and the four strengths a Run is handed.
    struct Parameters
    {
        GLuint noiseTexture = 0;
        float totalStrength = 0.0f;
        float area = 0.0f;
        float falloff = 0.0f;
        float radius = 0.0f;
    };
    /// What the last Run was handed (camera, scene time; the target is m_ssaoRT, where the result
    /// ends), also while the switch is off; and its parameters.
    const PassInput& GetReceived() const { return m_received; }
    const Parameters& GetReceivedParameters() const { return m_receivedParameters; }

private:
    SceneTargets& m_targets;
    ModelList m_skinned;
    ModelList m_statics;
    std::shared_ptr<NormalLinearDepthAniShader> m_normalDepthAnimation;
    std::shared_ptr<NormalLinearDepthShader> m_normalDepth;
    std::shared_ptr<SsaoShader> m_ssao;
    std::shared_ptr<BlurShader> m_blurH;
    std::shared_ptr<BlurShader> m_blurV;
    PassInput m_received;
    Parameters m_receivedParameters;
};

} // namespace tav
