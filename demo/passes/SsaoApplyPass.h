#pragma once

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

private:
    SceneTargets& m_targets;
    std::shared_ptr<ScreenPlaneShader> m_screenPlane;
};

} // namespace tav
