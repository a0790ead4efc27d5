/*
 * Draws a glass object's opaque models and then its glass, both with the lights handed in. Run
 * takes the matrices and eye from the camera, RunWithView from its caller; each looks up the cube
 * target once, records its input in a PassInput of its own and ends in the shared Draw. Initialize
 * has to come first, since it fetches the programs Draw uses. The glass models are registered as
 * cube-map readers for the pass's whole life, so the targets must outlive it.
 */
#include "demo/passes/GlassPass.h"

#include "demo/passes/FetchedPrograms.h"
#include "demo/passes/LitDraws.h"
#include "demo/passes/PassProgram.h"
#include "demo/passes/SceneTargets.h"
#include "engine/PassProfiler.h"
#include "scene/Camera.h"
#include "scene/GameModel.h"
#include "shading/BlinnPhongShader.h"
#include "shading/GlasBlinnPhongShader.h"

namespace tav
{

GlassPass::GlassPass(SceneTargets& targets, std::string opaqueProgram, ModelList opaque, ModelList glass, bool additive,
                     float refractionPower)
    : m_targets(targets), m_opaqueProgram(std::move(opaqueProgram)), m_opaque(std::move(opaque)),
      m_glass(std::move(glass)), m_additive(additive), m_refractionPower(refractionPower)
{
    // Uses the member, because the glass parameter has already been moved from.
    m_targets.AddCubeMapReaders(m_glass);
}

GlassPass::~GlassPass()
{
    m_targets.RemoveCubeMapReaders(m_glass);
}

void GlassPass::Initialize()
{
    // Without opaque models m_blinnPhong stays null; ReportLitDraws skips it under the same
    // condition.
    if (!m_opaque.IsEmpty())
        m_blinnPhong = FetchPassProgramAs<BlinnPhongShader>(m_opaqueProgram.c_str());
    m_glassShader = FetchPassProgramAs<GlasBlinnPhongShader>("glasBlinnPhong");
    FetchedPrograms::NoteLitPass(*this);
}

void GlassPass::ReportLitDraws(double, const LightData& handed, LitDraws& draws) const
{
    if (!m_opaque.IsEmpty())
        draws.Add(m_blinnPhong.get(), handed);
    if (!m_glass.IsEmpty())
        draws.Add(m_glassShader.get(), handed);
}

void GlassPass::Run(Camera& camera, const LightData& lights, double sceneTime)
{
    RenderTexture* cubeMap = m_targets.GetCubeMapRT();
    Note(m_received, &camera, lights, sceneTime, cubeMap);
    Draw(camera.GetProjectionMatrix(), camera.GetViewMatrix(), camera.GetWorldPosition(), lights, sceneTime, cubeMap);
}

void GlassPass::RunWithView(const glm::mat4& projection, const glm::mat4& view, const glm::vec3& eye,
                            const LightData& lights, double sceneTime)
{
    m_targets.NoteCubeMapSeenThroughOtherViews();
    RenderTexture* cubeMap = m_targets.GetCubeMapRT();
    Note(m_receivedWithView, nullptr, lights, sceneTime, cubeMap);
    m_receivedEye = eye;
    Draw(projection, view, eye, lights, sceneTime, cubeMap);
}

void GlassPass::Note(PassInput& input, const Camera* camera, const LightData& lights, double sceneTime,
                     const RenderTexture* cubeMap) const
{
    ++input.runs;
    input.camera = camera;
    input.sceneTime = sceneTime;
    input.hasLights = true;
    input.lights = lights;
    input.program = m_glassShader.get();
    input.source = cubeMap;
}

void GlassPass::Draw(const glm::mat4& projection, const glm::mat4& view, const glm::vec3& eye, const LightData& lights,
                     double sceneTime, RenderTexture* cubeMap)
{
    PassProfiler::Scope profile("glass");
    DrawModelGroup(m_blinnPhong.get(), m_opaque, sceneTime,
                   [&](GameModel& model) { m_blinnPhong->Render(projection, view, lights, model.GetGameMeshes()); });
    if (m_additive)
    {
        // Both factors are one, so the glass colour is added without regard to its alpha: 0.2 over
        // 0.5 gives 0.7.
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
    }
    DrawModelGroup(
        m_glassShader.get(), m_glass, sceneTime,
        [&](GameModel& model)
        { m_glassShader->Render(projection, view, eye, cubeMap, lights, model.GetGameMeshes(), m_refractionPower); });
    // Only the switch is put back. After an additive draw the factors stay at GL_ONE, GL_ONE, so
    // later blending must set its own.
    glDisable(GL_BLEND);
}

} // namespace tav
