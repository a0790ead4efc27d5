#pragma once

#include "scene/PositionalLight.h"

namespace tav
{

/// A positional light limited to a cone with a soft edge.
class Spotlight : public PositionalLight
{
public:
    /// Grey diffuse and specular levels, attenuations, the cosine of the cone's half angle and
    /// the width of its soft edge in cosine units.
    Spotlight(float diffuse, float specular, float linearAttenuation, float quadraticAttenuation, float cosCutoff,
              float cosCutoffWidth);

    GameObjectType GetType() const override { return GameObjectType_Spotlight; }
    /// A square perspective whose field of view is 2.3 times the cone's half angle (taken from
    /// m_cosCutoff now; later changes do not reach it).
    void SetupShadowCamera(ShadowCamera* camera) override;
    /// The shadow field of view in degrees for a cone of the given cosine.
    static float ShadowFieldOfView(float cosCutoff);

    float m_cosCutoff = 0.0f;
    float m_cosCutoffWidth = 0.0f;
};

} // namespace tav
