#pragma once

#include <GL/glew.h>

namespace tav
{

/// Owns one GPU program. (Placeholder: completed with program building.)
class Shader
{
public:
    virtual ~Shader() = default;
    GLuint m_programHandle = 0;
};

} // namespace tav
