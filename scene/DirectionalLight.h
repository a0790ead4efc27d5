#pragma once

#include "scene/Lightsource.h"

namespace tav
{

/// A light from one direction (the sun); its shadow camera is orthographic.
class DirectionalLight : public Lightsource
{
public:
    /// Grey diffuse and specular levels; the light's -Z axis is turned along direction.
    DirectionalLight(float diffuse, float specular, const glm::vec3& direction);

    GameObjectType GetType() const override { return GameObjectType_DirectionalLight; }
    /// Orthographic box x -30..30, y -15..15, depth 5..200.
    void SetupShadowCamera(ShadowCamera* camera) override;
};

} // namespace tav
