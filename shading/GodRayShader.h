#pragma once

#include "assets/Shader.h"
#include "shading/SamplerTable.h"

#include <glm/glm.hpp>

namespace tav
{

/// Light scattering ("godRay"): the mask is marched towards the light's projected position on the
/// quarter-screen quad, which the placement matrix stretches over the whole screen.
class GodRayShader : public Shader
{
public:
    explicit GodRayShader(const BuiltProgram& program);

    void LoadUniformLocations() override;
    const SamplerTable* GetSamplerTable() const override { return &m_samplers; }

    /// placement maps the quarter quad onto the screen; viewProjection projects effectOrigin (world).
    void Render(const glm::mat4& placement, const glm::mat4& viewProjection, GLuint maskTexture,
                const glm::vec3& effectOrigin);

private:
    GLint m_pMat = -1;
    GLint m_viewMat = -1;
    SamplerTable m_samplers;
    SamplerTable::Slot m_texSampler0;
    GLint m_effectOrigin = -1;
};

} // namespace tav
