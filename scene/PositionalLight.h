#pragma once

#include "scene/Lightsource.h"

namespace tav
{

/// A point light with linear and quadratic falloff; its shadow camera is a 60-degree perspective.
class PositionalLight : public Lightsource
{
public:
    PositionalLight(const glm::vec3& diffuse, const glm::vec3& specular, float linearAttenuation,
                    float quadraticAttenuation);
    /// Grey diffuse and specular levels.
    PositionalLight(float diffuse, float specular, float linearAttenuation, float quadraticAttenuation);

    GameObjectType GetType() const override { return GameObjectType_PositionalLight; }
    /// Hand-sets a 60-degree, aspect 1, depth 3..100 perspective that UpdateProjection keeps.
    void SetupShadowCamera(ShadowCamera* camera) override;

    float m_linearAttenuation = 0.0f;
    float m_quadraticAttenuation = 0.0f;
};

} // namespace tav
