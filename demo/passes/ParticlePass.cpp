/*
 * Draws smoke systems and then an optional dust cloud, each with its own program. The constructor
 * fixes the systems and program names, Initialize fetches only the programs that have something to
 * draw, and Run and ReportLitDraws work from the result. A program left null switches its half of
 * Run off.
 */
#include "demo/passes/ParticlePass.h"

#include "demo/passes/FetchedPrograms.h"
#include "demo/passes/LitDraws.h"
#include "demo/passes/PassProgram.h"
#include "effects/DustParticleSystem.h"
#include "effects/SmokeParticleSystem.h"
#include "engine/PassProfiler.h"
#include "scene/Camera.h"
#include "shading/DustParticleShader.h"
#include "shading/SmokeParticleShader.h"

#include <utility>

namespace tav
{

ParticlePass::ParticlePass(std::string smokeProgram, std::vector<SmokeParticleSystem*> smoke, std::string dustProgram,
                           DustParticleSystem* dust)
    : m_smokeProgram(std::move(smokeProgram)), m_smoke(std::move(smoke)), m_dustProgram(std::move(dustProgram)),
      m_dust(dust)
{
}

void ParticlePass::Initialize()
{
    if (!m_smoke.empty())
        m_smokeShader = FetchPassProgramAs<SmokeParticleShader>(m_smokeProgram.c_str());
    if (m_dust && !m_dustProgram.empty())
        m_dustShader = FetchPassProgramAs<DustParticleShader>(m_dustProgram.c_str());
    FetchedPrograms::NoteLitPass(*this);
}

void ParticlePass::ReportLitDraws(double, const LightData& handed, LitDraws& draws) const
{
    // Tests the systems, not the program, so smoke whose program could not be fetched is still
    // reported, with a null program.
    if (!m_smoke.empty())
        draws.Add(m_smokeShader.get(), handed);
    if (m_dust)
        draws.Add(m_dustShader.get(), handed);
}

void ParticlePass::Run(Camera& camera, const LightData& lights)
{
    PassProfiler::Scope profile("particles");
    ++m_received.runs;
    // The camera is kept as a pointer, valid only while the camera lives; the lights are copied.
    m_received.camera = &camera;
    m_received.hasLights = true;
    m_received.lights = lights;
    m_received.program = m_smokeShader.get();
    m_receivedDustProgram = m_dust ? m_dustShader.get() : nullptr;
    if (m_smokeShader)
    {
        m_smokeShader->Bind();
        // Each system is dereferenced unchecked, so the list must hold no null and its systems
        // must outlive the pass.
        for (SmokeParticleSystem* smoke : m_smoke)
            m_smokeShader->Render(camera.GetProjectionMatrix(), camera.GetViewMatrix(), camera.GetWorldPosition(),
                                  camera.GetUpDirection(), lights, *smoke);
        m_smokeShader->Unbind();
    }
    if (m_dustShader && m_dust)
    {
        m_dustShader->Bind();
        m_dustShader->Render(camera, lights, *m_dust);
        m_dustShader->Unbind();
    }
}

} // namespace tav
