/*
 * Prepares a window program by storing its uniform locations and declaring its one texture
 * sampler. The constructor does this between Bind and Unbind, and the class uploads no values
 * itself. The lookups cover the matrices, the material and three kinds of light.
 */
#include "shading/SpecularWindowShader.h"

namespace tav
{

SpecularWindowShader::SpecularWindowShader(const BuiltProgram& program) : Shader(program)
{
    Bind();
    SpecularWindowShader::LoadUniformLocations();
    Unbind();
}

void SpecularWindowShader::LoadUniformLocations()
{
    m_pvmtMatrix = GetUniformLocation("pvmtMatrix");
    m_vmtMatrix = GetUniformLocation("vmtMatrix");
    m_normalMatrix = GetUniformLocation("normalMatrix");
    // Declared while the constructor has the program bound; a later call to this method should
    // keep to that.
    m_texSampler0 = m_samplers.Declare("texSampler0", 0, SamplerTable::Kind::Color2D, LookUp());
    m_ambientLightColor = GetUniformLocation("ambientLightColor");
    m_matSpecularColor = GetUniformLocation("matSpecularColor");
    m_shininess = GetUniformLocation("shininess");
    m_matReflectFactor = GetUniformLocation("matReflectFactor");
    // Each kind of light has a count and its own group of uniforms. Directional lights need no
    // position or attenuation, positional lights add both, and spot lights add a direction and a
    // cutoff on top.
    m_numDirLights = GetUniformLocation("numDirLights");
    m_dirLightDirection = GetUniformLocation("dirLightDirection");
    m_dirLightSpecularColor = GetUniformLocation("dirLightSpecularColor");
    m_numPosLights = GetUniformLocation("numPosLights");
    m_posLightPosition = GetUniformLocation("posLightPosition");
    m_posLightSpecularColor = GetUniformLocation("posLightSpecularColor");
    m_posLightLinearAttenuation = GetUniformLocation("posLightLinearAttenuation");
    m_posLightQuadraticAttenuation = GetUniformLocation("posLightQuadraticAttenuation");
    m_numSpotLights = GetUniformLocation("numSpotLights");
    m_spotLightPosition = GetUniformLocation("spotLightPosition");
    m_spotLightSpecularColor = GetUniformLocation("spotLightSpecularColor");
    m_spotLightLinearAttenuation = GetUniformLocation("spotLightLinearAttenuation");
    m_spotLightQuadraticAttenuation = GetUniformLocation("spotLightQuadraticAttenuation");
    m_spotLightDirection = GetUniformLocation("spotLightDirection");
    m_spotLightCosCutoff = GetUniformLocation("spotLightCosCutoff");
    m_spotLightCosCutoffWidth = GetUniformLocation("spotLightCosCutoffWidth");
}

} // namespace tav
