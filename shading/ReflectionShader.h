#pragma once

#include "assets/Shader.h"

namespace tav
{

/// A cube-map reflection program ("reflection"); built and fetched, but nothing draws with it.
class ReflectionShader : public Shader
{
public:
    explicit ReflectionShader(GLuint programHandle);

    void LoadUniformLocations() override;

protected:
    GLint m_mtMatrix = -1;
    GLint m_mtNormalMatrix = -1;
    GLint m_pvmtMatrix = -1;
    GLint m_cameraPosWS = -1;
    GLint m_cubeTexSampler = -1;
    GLint m_matReflectFactor = -1;
    GLint m_matColor = -1;
};

} // namespace tav
