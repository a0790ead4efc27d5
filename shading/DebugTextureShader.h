#pragma once

#include "assets/Shader.h"

#include <glm/glm.hpp>

namespace tav
{

/// Shows a 2D or cube texture (or one colour channel of it) on the quarter-screen quad, placed by
/// a matrix ("debugTexture"). The 2D sampler reads unit 0, the cube sampler unit 1.
class DebugTextureShader : public Shader
{
public:
    explicit DebugTextureShader(GLuint programHandle);

    void LoadUniformLocations() override;

    /// colorChannel 0 to 3 shows that channel as grey, 4 a depth texture, others the colour;
    /// cube 0 for a 2D texture.
    void Render(const glm::mat4& matrix, GLuint texture, int colorChannel, int cube);

private:
    GLint m_pMat = -1;
    GLint m_texSampler0_2D = -1;
    GLint m_texSampler0_Cube = -1;
    GLint m_colorChannel = -1;
    GLint m_textureType = -1;
};

} // namespace tav
