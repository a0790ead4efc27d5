#include "demo/passes/SsaoPass.h"

#include "assets/RenderTexture.h"
#include "demo/passes/PassProgram.h"
#include "demo/passes/SceneTargets.h"
#include "engine/GlobalRegistry.h"
#include "engine/PassProfiler.h"
#include "scene/Camera.h"
#include "scene/GameModel.h"
#include "shading/BlurH.h"
#include "shading/BlurV.h"
#include "shading/NormalLinearDepthAniShader.h"
#include "shading/NormalLinearDepthShader.h"
#include "shading/SsaoShader.h"

namespace tav
{

namespace
{
glm::vec2 TexelSize(const RenderTexture& target)
{
    return glm::vec2(1.0f / static_cast<float>(target.GetWidth()), 1.0f / static_cast<float>(target.GetHeight()));
}

/// One blur step: from source into destination, guided by the normal/depth target. The quad
/// writes every pixel of the destination, so it is not cleared first.
void Blur(BlurShader* blur, RenderTexture& destination, const RenderTexture* source, const RenderTexture* normalDepth)
{
    destination.Bind();
    if (blur && source)
    {
        blur->Bind();
        blur->Render(SceneTargets::ColorTextureOf(source), SceneTargets::ColorTextureOf(normalDepth),
                     TexelSize(*source));
        blur->Unbind();
    }
    destination.Unbind();
}
} // namespace

SsaoPass::SsaoPass(SceneTargets& targets, ModelList skinned, ModelList statics)
    : m_targets(targets), m_skinned(std::move(skinned)), m_statics(std::move(statics))
{
}

void SsaoPass::Initialize()
{
    if (!m_skinned.IsEmpty())
        m_normalDepthAnimation = FetchPassProgramAs<NormalLinearDepthAniShader>("normalLinearDepth animation");
    m_normalDepth = FetchPassProgramAs<NormalLinearDepthShader>("normalLinearDepth");
    m_ssao = FetchPassProgramAs<SsaoShader>("ssao");
    m_blurH = FetchPassProgramAs<BlurH>("blurH");
    m_blurV = FetchPassProgramAs<BlurV>("blurV");
}

bool SsaoPass::Run(Camera& camera, double sceneTime, GLuint noiseTexture, float totalStrength, float area,
                   float falloff, float radius)
{
    RenderTexture* normalDepth = m_targets.GetNormalDepthRT();
    RenderTexture* ssao = m_targets.GetSsaoRT();
    RenderTexture* blur = m_targets.GetBlurRT();
    ++m_received.runs;
    m_received.camera = &camera;
    m_received.sceneTime = sceneTime;
    // Where the chain ends: the vertical blur below writes back into it.
    m_received.target = ssao;
    m_receivedParameters = Parameters{noiseTexture, totalStrength, area, falloff, radius};
    const GlobalRegistry& registry = GlobalRegistry::GetInstance();
    if (!registry.m_ssaoEnabled)
        return false;
    if (!normalDepth || !ssao || !blur)
        return false;

    // Every target of the chain is written, not blended into, whatever the pass before left on.
    glDisable(GL_BLEND);
    {
        PassProfiler::Scope profile("ssao normal/depth");
        normalDepth->Bind();
        glViewport(0, 0, normalDepth->GetWidth(), normalDepth->GetHeight());
        normalDepth->Clear();
        DrawModelGroup(m_normalDepthAnimation.get(), m_skinned, sceneTime,
                       [&](GameModel& model) { m_normalDepthAnimation->Render(camera, model.GetGameMeshes()); });
        DrawModelGroup(m_normalDepth.get(), m_statics, sceneTime,
                       [&](GameModel& model) { m_normalDepth->Render(camera, model.GetGameMeshes()); });
        normalDepth->Unbind();
    }

    {
        PassProfiler::Scope profile("ssao");
        glViewport(0, 0, ssao->GetWidth(), ssao->GetHeight());
        ssao->Bind();
        // The occlusion and blur quads cover their targets whole: no clears, and no depth test
        // against what the targets' depth buffers kept from the last frame.
        glDisable(GL_DEPTH_TEST);
        if (m_ssao)
        {
            m_ssao->Bind();
            m_ssao->Render(camera, SceneTargets::ColorTextureOf(normalDepth), noiseTexture, totalStrength, area,
                           falloff, radius);
            m_ssao->Unbind();
        }
        ssao->Unbind();
    }

    {
        PassProfiler::Scope profile("ssao blur");
        // The three targets share one size, so the viewport stays.
        Blur(m_blurH.get(), *blur, ssao, normalDepth);
        Blur(m_blurV.get(), *ssao, blur, normalDepth);
        glEnable(GL_DEPTH_TEST);
    }

    // The next pass sets its own viewport; the window's is left so that no pass depends on
    // which one ran before it.
    glViewport(0, 0, registry.m_width, registry.m_height);
    return true;
}

} // namespace tav
