/*
 * Scales the bound target by the SSAO texture, drawn over it as a blended quad. Run records its
 * input first and leaves GL state alone when the switch is off or no program is held; after
 * drawing, blending is off and depth testing on, whatever was set before.
 */
#include "demo/passes/SsaoApplyPass.h"

#include "demo/passes/PassProgram.h"
#include "demo/passes/SceneTargets.h"
#include "engine/Diagnostics.h"
#include "engine/GlobalRegistry.h"
#include "engine/PassProfiler.h"
#include "shading/ScreenPlaneShader.h"

namespace tav
{

SsaoApplyPass::SsaoApplyPass(SceneTargets& targets) : m_targets(targets) {}

void SsaoApplyPass::Initialize()
{
    m_screenPlane = FetchPassProgramAs<ScreenPlaneShader>("screen plane");
}

bool SsaoApplyPass::Run()
{
    PassProfiler::Scope profile("ssao apply");
    // The SSAO pass's vertical blur ends its chain in the SSAO target.
    const RenderTexture* occlusion = m_targets.GetSsaoRT();
    ++m_received.runs;
    m_received.source = occlusion;
    if (!GlobalRegistry::GetInstance().m_ssaoEnabled || !m_screenPlane)
        return false;
    glDisable(GL_DEPTH_TEST);
    // Source times destination plus zero: a frame value of 0.8 under an occlusion of 0.5 becomes
    // 0.4.
    glEnable(GL_BLEND);
    // Multiplies the frame by the occlusion term.
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    m_screenPlane->Bind();
    m_screenPlane->Render(IDENTITY_MATRIX, SceneTargets::ColorTextureOf(occlusion), glm::vec4(1.0f));
    m_screenPlane->Unbind();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    return true;
}

} // namespace tav
