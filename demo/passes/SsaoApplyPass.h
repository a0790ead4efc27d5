#pragma once

#include "demo/passes/PassInput.h"

#include <memory>

namespace tav
{

class SceneTargets;
class ScreenPlaneShader;

/// SSAO apply: multiplies the bound target by the SSAO texture on the full-screen quad, while
/// the registry's SSAO switch is on (it touches no GL state otherwise).
class SsaoApplyPass
{
public:
    explicit SsaoApplyPass(SceneTargets& targets);

    /// Fetches "screen plane".
    void Initialize();
    /// Answers whether the pass ran.
    bool Run();

    /// What the last Run was given: the source is the target whose colour it multiplies the frame
    /// by (the end of the SSAO pass's blur chain), also while the switch is off.
    const PassInput& GetReceived() const { return m_received; }

private:
    SceneTargets& m_targets;
    std::shared_ptr<ScreenPlaneShader> m_screenPlane;
    PassInput m_received;
};

} // namespace tav
