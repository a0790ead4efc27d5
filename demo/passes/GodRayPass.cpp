/*
 * Adds light rays to the picture, computed from the mask and the light's position. With a ray
 * target and the screen-plane program, Run renders the rays there unblended, binds the caller's
 * target again and adds the result to it; otherwise it blends the rays straight onto the bound
 * target. Both early returns come before the depth test and blending are switched, so a skipped
 * run has nothing to put back.
 */
#include "demo/passes/GodRayPass.h"

#include "assets/RenderTexture.h"
#include "demo/passes/PassProgram.h"
#include "demo/passes/SceneTargets.h"
#include "engine/GlobalRegistry.h"
#include "engine/PassProfiler.h"
#include "scene/Camera.h"
#include "shading/GodRayShader.h"
#include "shading/ScreenPlaneShader.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tav
{

GodRayPass::GodRayPass(SceneTargets& targets) : m_targets(targets) {}

glm::mat4 GodRayPass::QuarterToScreenMatrix()
{
    // Corner (0, -1) lands on (-1, -1) and (1, 0) on (1, 1) in clip space; a quad at z 0 lies
    // between the planes at -10 and 40 and is not clipped.
    return glm::ortho(0.0f, 1.0f, -1.0f, 0.0f, -10.0f, 40.0f);
}

void GodRayPass::Initialize()
{
    m_godRay = FetchPassProgramAs<GodRayShader>("godRay");
    m_screenPlane = FetchPassProgramAs<ScreenPlaneShader>("screen plane");
}

void GodRayPass::Run(Camera& camera, const glm::vec3& lightPosition, const RenderTexture* target)
{
    PassProfiler::Scope profile("god rays");
    const RenderTexture* maskTarget = m_targets.GetGodRayMaskRT();
    ++m_received.runs;
    m_received.camera = &camera;
    m_received.source = maskTarget;
    m_receivedLightPosition = lightPosition;
    if (!m_godRay)
        return;
    const glm::mat4 viewProjection = camera.GetProjectionMatrix() * camera.GetViewMatrix();
    // A light behind the camera casts no visible rays: every pixel would add nothing.
    if ((viewProjection * glm::vec4(lightPosition, 1.0f)).w <= 0.0f)
        return;
    const GLuint mask = SceneTargets::ColorTextureOf(maskTarget);
    RenderTexture* rays = m_targets.GetGodRayRT();
    // The quad has to reach pixels whatever depth they hold; with the test off, depth is not
    // written either.
    glDisable(GL_DEPTH_TEST);
    if (rays && m_screenPlane)
    {
        // The scattered light changes slowly across the picture: it is marched at half size and
        // stretched over the bound target.
        rays->Bind();
        glViewport(0, 0, rays->GetWidth(), rays->GetHeight());
        // With blending on, the rays of an earlier frame could mix in, as this target is not
        // cleared here.
        glDisable(GL_BLEND);
        m_godRay->Bind();
        m_godRay->Render(QuarterToScreenMatrix(), viewProjection, mask, lightPosition);
        m_godRay->Unbind();

        // Back to the target as it was bound (its sRGB writes with it), nothing read back.
        if (target)
        {
            target->Bind();
            glViewport(0, 0, target->GetWidth(), target->GetHeight());
        }
        else
        {
            const GlobalRegistry& registry = GlobalRegistry::GetInstance();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glEnable(GL_FRAMEBUFFER_SRGB);
            glViewport(0, 0, registry.m_width, registry.m_height);
        }
        glEnable(GL_BLEND);
        // Rays are scaled by their alpha and added: colour 0.5 at alpha 0.4 adds 0.2, and the
        // picture beneath keeps its full weight.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        m_screenPlane->Bind();
        m_screenPlane->Render(glm::mat4(1.0f), rays->GetColorTexture(), glm::vec4(1.0f));
        m_screenPlane->Unbind();
    }
    else
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        m_godRay->Bind();
        m_godRay->Render(QuarterToScreenMatrix(), viewProjection, mask, lightPosition);
        m_godRay->Unbind();
    }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

} // namespace tav
