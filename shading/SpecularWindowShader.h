#pragma once

#include "assets/Shader.h"
#include "shading/SamplerTable.h"

namespace tav
{

/// Window panes with the lights' specular highlights over the mirror image ("specular window").
/// Nothing fetches its program: it is built and looks its uniforms up, and has no drawing
/// operation.
class SpecularWindowShader : public Shader
{
public:
    explicit SpecularWindowShader(const BuiltProgram& program);

    void LoadUniformLocations() override;
    const SamplerTable* GetSamplerTable() const override { return &m_samplers; }

private:
    GLint m_pvmtMatrix = -1;
    GLint m_vmtMatrix = -1;
    GLint m_normalMatrix = -1;
    SamplerTable m_samplers;
    SamplerTable::Slot m_texSampler0;
    GLint m_ambientLightColor = -1;
    GLint m_matSpecularColor = -1;
    GLint m_shininess = -1;
    GLint m_matReflectFactor = -1;
    GLint m_numDirLights = -1;
    GLint m_dirLightDirection = -1;
    GLint m_dirLightSpecularColor = -1;
    GLint m_numPosLights = -1;
    GLint m_posLightPosition = -1;
    GLint m_posLightSpecularColor = -1;
    GLint m_posLightLinearAttenuation = -1;
    GLint m_posLightQuadraticAttenuation = -1;
    GLint m_numSpotLights = -1;
    GLint m_spotLightPosition = -1;
    GLint m_spotLightSpecularColor = -1;
    GLint m_spotLightLinearAttenuation = -1;
    GLint m_spotLightQuadraticAttenuation = -1;
    GLint m_spotLightDirection = -1;
    GLint m_spotLightCosCutoff = -1;
    GLint m_spotLightCosCutoffWidth = -1;
};

} // namespace tav
