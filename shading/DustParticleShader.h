#pragma once

#include "assets/Shader.h"
#include "shading/LightLimits.h"
#include "shading/LightUniforms.h"
#include "shading/MaterialUniforms.h"
#include "shading/VariantProgram.h"

#include <glm/glm.hpp>

namespace tav
{

class Camera;
class DustParticleSystem;
class LightData;

/// Draws a DustParticleSystem ("dust particles", "dust particles ex"): its points become lit,
/// shadowed, alpha-blended sprites in the geometry stage. Lights are uploaded in world space,
/// diffuse terms only; shadow maps read raw in the vertex stage. Blending is on and depth writes are off only
/// during the draw.
class DustParticleShader : public Shader, public LightLimits, public VariantProgram
{
public:
    explicit DustParticleShader(const BuiltProgram& program);

    void LoadUniformLocations() override;
    const SamplerTable* GetSamplerTable() const override { return &m_samplers; }
    /// Builds the variants draws with these light lists select.
    void PrepareVariants(const std::vector<LightData>& lightLists) override;

    /// Draws through the variant compiled for the lights' counts and shadow slots while variants
    /// are on, through this program otherwise. Only the particles the program can place inside
    /// the view are sent (DustParticleSystem::SelectDrawnParticles), unless turned off below.
    void Render(Camera& camera, const LightData& lights, DustParticleSystem& dust);

    /// Whether a draw leaves out the particles that lie wholly outside the view (on by default;
    /// off sends every particle, which draws the same pixels).
    void SetSkipsParticlesOutOfView(bool skips) { m_skipsOutOfView = skips; }

    /// The farthest the programs move a particle from its place, per axis: the drift of their
    /// vertex stage, two sines of amplitude 0.4 apart, 0.6 of that upwards.
    static const glm::vec3 DRIFT_REACH;

    const LightUniforms& GetLightUniforms() const { return m_lights; }

private:
    void Draw(Camera& camera, const LightData& lights, DustParticleSystem& dust, bool skipOutOfView);

    SamplerTable m_samplers;
    LightUniforms m_lights;
    MaterialUniforms m_material;

    GLint m_modelMatrix = -1;
    GLint m_viewMatrix = -1;
    GLint m_projMatrix = -1;
    GLint m_time = -1;
    GLint m_cameraPos = -1;
    GLint m_cameraUp = -1;
    GLint m_cameraFront = -1;
    SamplerTable::Slot m_texSampler0;
    bool m_skipsOutOfView = true;
};

} // namespace tav
