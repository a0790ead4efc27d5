#pragma once

#include "assets/Shader.h"
#include "shading/LightLimits.h"
#include "shading/LightUniforms.h"
#include "shading/MaterialUniforms.h"
#include "shading/VariantProgram.h"

#include <glm/glm.hpp>

namespace tav
{

class LightData;
class SmokeParticleSystem;

/// Draws a SmokeParticleSystem ("smoke particles", "smoke particles ex"): its sorted points
/// become turned, lit, shadowed, alpha-blended puffs in the geometry stage. Lights in world
/// space, diffuse terms only; shadow maps read raw, with one texel size per slot. Blending
/// is on and depth writes are off only during the draw.
class SmokeParticleShader : public Shader, public LightLimits, public VariantProgram
{
public:
    explicit SmokeParticleShader(const BuiltProgram& program);

    void LoadUniformLocations() override;
    const SamplerTable* GetSamplerTable() const override { return &m_samplers; }
    /// Builds the variants draws with these light lists select.
    void PrepareVariants(const std::vector<LightData>& lightLists) override;

    /// The mirror pass hands in the mirrored projection and reflected view unchanged. Draws
    /// through the variant compiled for the lights' counts and shadow slots while variants are
    /// on, through this program otherwise.
    void Render(const glm::mat4& projection, const glm::mat4& view, const glm::vec3& cameraPosition,
                const glm::vec3& cameraUp, const LightData& lights, const SmokeParticleSystem& smoke);

    const LightUniforms& GetLightUniforms() const { return m_lights; }

private:
    void Draw(const glm::mat4& projection, const glm::mat4& view, const glm::vec3& cameraPosition,
              const glm::vec3& cameraUp, const LightData& lights, const SmokeParticleSystem& smoke);

    SamplerTable m_samplers;
    LightUniforms m_lights;
    MaterialUniforms m_material;

    GLint m_modelMatrix = -1;
    GLint m_viewMatrix = -1;
    GLint m_projMatrix = -1;
    GLint m_cameraPos = -1;
    GLint m_cameraUp = -1;
    SamplerTable::Slot m_texSampler0;
};

} // namespace tav
