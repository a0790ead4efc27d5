#pragma once

#include "shading/LightUniforms.h"

namespace tav
{

class LightData;
class Material;

/// The material uniforms the lit programs share: "ambientLightColor" (the scene's ambient times
/// the material's), "emissiveLightColor", "matDiffuseColor", "matSpecularColor" and "shininess",
/// their lookup and their upload from a Material.
class MaterialUniforms
{
public:
    /// Which of the optional uniforms a program reads (ambient and diffuse always).
    enum Parts : unsigned
    {
        Emissive = 1u,             ///< "emissiveLightColor"
        SpecularAndShininess = 2u, ///< "matSpecularColor" and "shininess"
        AllParts = Emissive | SpecularAndShininess,
    };

    /// Looks the uniforms of parts up in the order "ambientLightColor", "emissiveLightColor",
    /// "matDiffuseColor", "matSpecularColor", "shininess"; those left out stay at -1.
    void LoadLocations(const LightUniforms::LookUp& lookUp, unsigned parts = AllParts);

    /// Uploads the material; uniforms at -1 are ignored by GL, so parts left out cost nothing.
    void Upload(const LightData& lights, const Material& material) const;

    GLint m_ambientLightColor = -1;
    GLint m_emissiveLightColor = -1;
    GLint m_matDiffuseColor = -1;
    GLint m_matSpecularColor = -1;
    GLint m_shininess = -1;
};

} // namespace tav
