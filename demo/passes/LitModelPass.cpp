/*
 * Draws a group of models with one of two lit programs, and reports both programs with their
 * lights ahead of drawing. Initialize fetches the programs, so it comes before Run and
 * ReportLitDraws, which read them. Those two pass the lights they are handed through LightsFor, so
 * the lights reported are made the same way as the lights drawn with.
 */
#include "demo/passes/LitModelPass.h"

#include "demo/passes/FetchedPrograms.h"
#include "demo/passes/LitDraws.h"
#include "demo/passes/PassProgram.h"
#include "engine/GlobalRegistry.h"
#include "engine/PassProfiler.h"
#include "scene/GameModel.h"
#include "shading/BlinnPhongNormalMapShader.h"
#include "shading/BlinnPhongShader.h"

#include <utility>

namespace tav
{

LitModelPass::LitModelPass(std::string program, ModelList models, std::string normalMappedProgram, Sun sun)
    : m_program(std::move(program)), m_models(std::move(models)), m_normalMappedProgram(std::move(normalMappedProgram)),
      m_sun(sun)
{
}

LightData LitModelPass::LightsFor(const LightData& frameLights) const
{
    LightData lights = frameLights;
    // Neither case touches m_enabled, so the shadow slot stays as it was handed. A sun whose slot
    // is not enabled has no map to reach beyond and is left unchanged.
    if (m_sun == Sun::Unshadowed)
        lights.m_dirLightShadow.m_shades = false;
    else if (m_sun == Sun::LitBeyondItsBox && lights.m_dirLightShadow.m_enabled == 1)
        lights.m_dirLightShadow.m_litBeyond = true;
    return lights;
}

void LitModelPass::Initialize()
{
    m_plain = FetchPassProgramAs<BlinnPhongShader>(m_program.c_str());
    if (!m_normalMappedProgram.empty())
        m_normalMapped = FetchPassProgramAs<BlinnPhongNormalMapShader>(m_normalMappedProgram.c_str());
    FetchedPrograms::NoteLitPass(*this);
}

void LitModelPass::ReportLitDraws(double, const LightData& handed, LitDraws& draws) const
{
    if (m_models.IsEmpty())
        return;
    const LightData lights = LightsFor(handed);
    // Both are reported whatever the switch says now. Without a sibling name m_normalMapped stays
    // null, and Add ignores it.
    draws.Add(m_plain.get(), lights);
    draws.Add(m_normalMapped.get(), lights);
}

void LitModelPass::Run(Camera& camera, const LightData& frameLights, double sceneTime)
{
    PassProfiler::Scope profile("lit models");
    // Read anew in each Run, so a flipped switch takes effect at the next one; a group without a
    // sibling name stays on the plain program.
    const bool normalMapped = !m_normalMappedProgram.empty() && GlobalRegistry::GetInstance().m_normalMappingEnabled;
    ++m_received.runs;
    m_received.camera = &camera;
    m_received.sceneTime = sceneTime;
    m_received.hasLights = true;
    m_received.lights = frameLights;
    const LightData lights = LightsFor(frameLights);
    m_received.program = normalMapped ? static_cast<const Shader*>(m_normalMapped.get()) : m_plain.get();
    if (normalMapped)
    {
        DrawModelGroup(m_normalMapped.get(), m_models, sceneTime,
                       [&](GameModel& model) { m_normalMapped->Render(camera, lights, model.GetGameMeshes()); });
        return;
    }
    DrawModelGroup(m_plain.get(), m_models, sceneTime,
                   [&](GameModel& model) { m_plain->RenderWithCamera(camera, lights, model.GetGameMeshes()); });
}

} // namespace tav
