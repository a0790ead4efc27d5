#pragma once

#include "assets/Shader.h"

namespace tav
{

/// Depth of field alone ("dof"). The scenes fetch it but never draw with it, so it has no
/// drawing operation; it is built and looks its uniforms up.
class DofShader : public Shader
{
public:
    explicit DofShader(GLuint programHandle);

    void LoadUniformLocations() override;

private:
    GLint m_pMat = -1;
    GLint m_texSampler0 = -1;
    GLint m_texSampler1 = -1;
    GLint m_focusDistance = -1;
    GLint m_width = -1;
    GLint m_height = -1;
};

} // namespace tav
