#include "demo/passes/MirrorPass.h"

#include "assets/RenderTexture.h"
#include "demo/passes/FetchedPrograms.h"
#include "demo/passes/LitDraws.h"
#include "demo/passes/PassProgram.h"
#include "demo/passes/SceneTargets.h"
#include "engine/GlobalRegistry.h"
#include "engine/PassProfiler.h"
#include "scene/Camera.h"
#include "scene/GameModel.h"
#include "shading/BlinnPhongAnimationShader.h"
#include "shading/BlinnPhongShader.h"
#include "shading/PlanarMirror.h"
#include "shading/SimpleColorShader.h"
#include "shading/SmokeParticleShader.h"

namespace tav
{

MirrorPass::MirrorPass(SceneTargets& targets, const std::shared_ptr<PlanarMirror>& mirror, GameModel* const& windows,
                       ModelList skinned, ModelList statics, std::vector<SmokeParticleSystem*> smoke)
    : m_targets(targets), m_mirror(mirror), m_windows(windows), m_skinned(std::move(skinned)),
      m_statics(std::move(statics)), m_smoke(std::move(smoke))
{
}

void MirrorPass::Initialize()
{
    m_color = FetchPassProgramAs<SimpleColorShader>("simpleColor");
    if (!m_skinned.IsEmpty())
        m_blinnPhongAnimation = FetchPassProgramAs<BlinnPhongAnimationShader>("blinnphong animation");
    m_blinnPhong = FetchPassProgramAs<BlinnPhongShader>("blinnphong");
    if (!m_smoke.empty())
        m_smokeShader = FetchPassProgramAs<SmokeParticleShader>("smoke particles");
    FetchedPrograms::NoteLitPass(*this);
}

void MirrorPass::ReportLitDraws(double, const LightData& handed, LitDraws& draws) const
{
    if (!m_mirror)
        return;
    if (!m_skinned.IsEmpty())
        draws.Add(m_blinnPhongAnimation.get(), handed);
    if (!m_statics.IsEmpty())
        draws.Add(m_blinnPhong.get(), handed);
    if (!m_smoke.empty())
        draws.Add(m_smokeShader.get(), handed);
}

void MirrorPass::Run(Camera& camera, const LightData& lights, double sceneTime)
{
    RenderTexture* target = m_targets.GetMirrorRT();
    ++m_received.runs;
    m_received.camera = &camera;
    m_received.sceneTime = sceneTime;
    m_received.hasLights = true;
    m_received.lights = lights;
    m_received.target = target;
    if (!target || !m_mirror)
        return;

    glViewport(0, 0, target->GetWidth(), target->GetHeight());
    target->Bind();
    target->Clear();
    const GlobalRegistry& registry = GlobalRegistry::GetInstance();
    // While no pane is in view, nothing can pass the pane mask: the clear is the picture.
    if (!m_windows || !m_windows->MayBeInView(camera.GetProjectionMatrix() * camera.GetViewMatrix()))
    {
        target->Unbind();
        glViewport(0, 0, registry.m_width, registry.m_height);
        return;
    }
    PassProfiler::Scope profile("mirror");

    // Mark the panes in the depth buffer: everywhere else it holds the near depth, which no
    // fragment passes, and the panes are put back to the far depth of the clear. The reflected
    // scene then draws in the depth state of the main pass, with which the driver has compiled (or
    // compiles once) every program it draws; a stencil mask would be a draw state of its own,
    // and every lit program would be compiled a second time for it.
    glClearDepth(0.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);
    if (m_color && m_windows)
    {
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthFunc(GL_ALWAYS);
        glDepthRange(1.0, 1.0);
        m_color->Bind();
        m_color->Render(camera.GetViewMatrix(), camera.GetProjectionMatrix(), m_windows->GetGameMeshes(),
                        glm::vec4(1.0f));
        m_color->Unbind();
        glDepthRange(0.0, 1.0);
        glDepthFunc(GL_LESS);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }

    const MirrorView mirrored{
        camera, *m_mirror, m_mirror->GetMirroredProjection(camera), m_mirror->GetReflectedViewMatrix(camera),
        lights, sceneTime};
    // The mirrored projection flips x, and with it the winding of every triangle.
    glFrontFace(GL_CW);
    DrawModelGroup(m_blinnPhongAnimation.get(), m_skinned, sceneTime,
                   [&](GameModel& model) {
                       m_blinnPhongAnimation->Render(mirrored.projection, mirrored.view, lights, model.GetGameMeshes());
                   });
    DrawModelGroup(m_blinnPhong.get(), m_statics, sceneTime,
                   [&](GameModel& model)
                   { m_blinnPhong->Render(mirrored.projection, mirrored.view, lights, model.GetGameMeshes()); });
    if (m_smokeShader && !m_smoke.empty())
    {
        const glm::vec3 eye = camera.GetWorldPosition();
        const glm::vec3 up = camera.GetUpDirection();
        m_smokeShader->Bind();
        for (SmokeParticleSystem* smoke : m_smoke)
            if (smoke)
                m_smokeShader->Render(mirrored.projection, mirrored.view, eye, up, lights, *smoke);
        m_smokeShader->Unbind();
    }
    // Closed objects drawn here show their outside in the reflection.
    if (m_mirroredExtras)
        m_mirroredExtras(mirrored);
    glFrontFace(GL_CCW);

    if (m_extras)
        m_extras(mirrored);

    // Whatever the extras set, the frame goes on with counter-clockwise fronts.
    glFrontFace(GL_CCW);
    target->Unbind();
    glViewport(0, 0, registry.m_width, registry.m_height);
}

} // namespace tav
