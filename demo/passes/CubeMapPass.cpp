#include "demo/passes/CubeMapPass.h"

#include "assets/RenderTexture.h"
#include "demo/passes/PassProgram.h"
#include "demo/passes/SceneTargets.h"
#include "engine/GlobalRegistry.h"
#include "engine/PassProfiler.h"
#include "scene/Camera.h"
#include "scene/GameModel.h"
#include "shading/CubeMapBlinnPhong.h"
#include "shading/CubeMapCreatorAniShader.h"
#include "shading/CubeMapCreatorShader.h"

namespace tav
{

CubeMapPass::CubeMapPass(SceneTargets& targets, Kind kind, ModelList skinned, ModelList statics)
    : m_targets(targets), m_kind(kind), m_skinned(std::move(skinned)), m_statics(std::move(statics))
{
}

void CubeMapPass::Initialize()
{
    if (m_kind == Kind::Lit)
    {
        m_lit = FetchPassProgramAs<CubeMapBlinnPhong>("cube map blinn");
        return;
    }
    if (!m_skinned.IsEmpty())
        m_unlitAnimation = FetchPassProgramAs<CubeMapCreatorAniShader>("cube map creator animation");
    m_unlit = FetchPassProgramAs<CubeMapCreatorShader>("cube map creator");
}

void CubeMapPass::Run(const glm::vec3& centre, Camera& camera, const LightData& lights, double sceneTime)
{
    Capture(centre, &camera, &lights, sceneTime);
}

void CubeMapPass::Run(const glm::vec3& centre, double sceneTime)
{
    Capture(centre, nullptr, nullptr, sceneTime);
}

void CubeMapPass::Capture(const glm::vec3& centre, Camera* camera, const LightData* lights, double sceneTime)
{
    PassProfiler::Scope profile("cube map");
    RenderTexture* target = m_targets.m_cubeMapRT;
    if (!target)
        return;
    // The lit kind shades with the camera and the lights; without them it cannot draw.
    if (m_kind == Kind::Lit && (!camera || !lights))
        return;
    target->Bind();
    target->Clear();
    if (target->GetClearTexture())
        target->ApplyClearTexture();
    glViewport(0, 0, target->GetWidth(), target->GetHeight());

    const glm::vec4 white(1.0f);
    if (m_kind == Kind::Lit)
    {
        DrawModelGroup(m_lit.get(), m_statics, sceneTime,
                       [&](GameModel& model)
                       { m_lit->RenderWithCamera(centre, *camera, *lights, model.GetGameMeshes(), white); });
    }
    else
    {
        DrawModelGroup(m_unlitAnimation.get(), m_skinned, sceneTime,
                       [&](GameModel& model) { m_unlitAnimation->Render(centre, model.GetGameMeshes(), white); });
        DrawModelGroup(m_unlit.get(), m_statics, sceneTime,
                       [&](GameModel& model) { m_unlit->Render(centre, model.GetGameMeshes(), white); });
    }

    target->Unbind();
    // The following pass sets its own viewport; the window's is left so that none depends on this one.
    const GlobalRegistry& registry = GlobalRegistry::GetInstance();
    glViewport(0, 0, registry.m_width, registry.m_height);
}

} // namespace tav
