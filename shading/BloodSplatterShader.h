#pragma once

#include "assets/Shader.h"

#include <glm/glm.hpp>

namespace tav
{

/// A splatter image over the picture ("bloodSplatter") on the full-screen quad; the caller
/// blends it.
class BloodSplatterShader : public Shader
{
public:
    explicit BloodSplatterShader(GLuint programHandle);

    void LoadUniformLocations() override;

    void Render(GLuint texture, const glm::mat4& matrix);

private:
    GLint m_pMat = -1;
    GLint m_texSampler0_2D = -1;
};

} // namespace tav
