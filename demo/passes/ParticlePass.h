#pragma once

#include "demo/passes/LitPass.h"
#include "demo/passes/PassInput.h"

#include <memory>
#include <string>
#include <vector>

namespace tav
{

class Camera;
class DustParticleShader;
class DustParticleSystem;
class LightData;
class Shader;
class SmokeParticleShader;
class SmokeParticleSystem;

/// The particle draws of the main pass: the smoke systems with "smoke particles" (or its "ex"
/// sibling), then the dust cloud with "dust particles" (or "dust particles ex"). The particle
/// programs set blending and depth writes back themselves.
class ParticlePass : public LitPass
{
public:
    /// An empty dust program draws no dust.
    ParticlePass(std::string smokeProgram, std::vector<SmokeParticleSystem*> smoke, std::string dustProgram = "",
                 DustParticleSystem* dust = nullptr);

    void Initialize();
    /// Draws into the bound target with the camera and the frame's lights.
    void Run(Camera& camera, const LightData& lights);

    /// The smoke's and the dust's programs with the lights handed.
    void ReportLitDraws(double sceneTime, const LightData& handed, LitDraws& draws) const override;

    const std::string& GetSmokeProgram() const { return m_smokeProgram; }
    const std::vector<SmokeParticleSystem*>& GetSmoke() const { return m_smoke; }
    const std::string& GetDustProgram() const { return m_dustProgram; }
    const DustParticleSystem* GetDust() const { return m_dust; }

    /// What the last Run was handed (camera and lights), with the smoke program it drew with;
    /// and the dust program it drew with (null when it drew no dust).
    const PassInput& GetReceived() const { return m_received; }
    const Shader* GetReceivedDustProgram() const { return m_receivedDustProgram; }

private:
    std::string m_smokeProgram;
    std::vector<SmokeParticleSystem*> m_smoke;
    std::string m_dustProgram;
    DustParticleSystem* m_dust;
    std::shared_ptr<SmokeParticleShader> m_smokeShader;
    std::shared_ptr<DustParticleShader> m_dustShader;
    PassInput m_received;
    const Shader* m_receivedDustProgram = nullptr;
};

} // namespace tav
