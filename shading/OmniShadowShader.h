#pragma once

#include "assets/Shader.h"
#include "shading/CubeFaces.h"

namespace tav
{

/// An omnidirectional (cube) shadow-map program ("omniShadowMap"); built, nothing draws with it.
class OmniShadowShader : public Shader
{
public:
    explicit OmniShadowShader(const BuiltProgram& program);

    void LoadUniformLocations() override;

    const CubeFaces& GetCubeFaces() const { return m_faces; }

protected:
    /// Face tables; the face matrices stay the identity (no draw ever sets them).
    CubeFaces m_faces;
    GLint m_lightPos = -1;
    GLint m_nearFar = -1;
    GLint m_mtMatrix = -1;
    GLint m_cmMat = -1;
};

} // namespace tav
