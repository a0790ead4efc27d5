#pragma once

#include "assets/Shader.h"
#include "shading/SamplerTable.h"

#include <glm/glm.hpp>

namespace tav
{

/// Shows a 2D or cube texture (or one colour channel of it) on the quarter-screen quad, placed by
/// a matrix ("debugTexture"), through its 2D or its cube sampler.
class DebugTextureShader : public Shader
{
public:
    explicit DebugTextureShader(const BuiltProgram& program);

    void LoadUniformLocations() override;
    const SamplerTable* GetSamplerTable() const override { return &m_samplers; }

    /// colorChannel 0 to 3 shows that channel as grey, 4 a depth texture, others the colour;
    /// cube 0 for a 2D texture.
    void Render(const glm::mat4& matrix, GLuint texture, int colorChannel, int cube);

private:
    GLint m_pMat = -1;
    SamplerTable m_samplers;
    SamplerTable::Slot m_texSampler0_2D;
    SamplerTable::Slot m_texSampler0_Cube;
    GLint m_colorChannel = -1;
    GLint m_textureType = -1;
};

} // namespace tav
