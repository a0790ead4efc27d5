#pragma once

#include "scene/GameObject.h"

#include <cstddef>
#include <vector>

namespace tav
{

class ShadowCamera;

/// The base of the lights: colours and the owned shadow cameras. A light shines from its
/// world position along its look direction.
class Lightsource : public GameObject
{
public:
    Lightsource() = default;
    /// Deletes the shadow cameras (each with its shadow map).
    ~Lightsource() override;

    /// Gives a shadow camera the projection of this kind of light.
    virtual void SetupShadowCamera(ShadowCamera* camera) = 0;

    /// Makes a shadow camera with a width x height depth-only shadow map, gives it this light's
    /// projection and attaches it as a child; the light owns it.
    ShadowCamera* CreateShadowCamera(int32_t width, int32_t height);
    /// The camera at index (creation order), or null past the end.
    ShadowCamera* GetShadowCamera(size_t index) const;
    size_t GetShadowCameraCount() const { return m_shadowCameras.size(); }

    glm::vec3 m_diffuse{0.0f};  ///< linear RGB
    glm::vec3 m_specular{0.0f}; ///< linear RGB

protected:
    std::vector<ShadowCamera*> m_shadowCameras;
};

} // namespace tav
