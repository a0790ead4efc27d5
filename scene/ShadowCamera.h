#pragma once

#include "scene/Camera.h"

#include <GL/glew.h>

namespace tav
{

class RenderTexture;

/// The camera a light renders one shadow map through; owns the depth-only render texture.
/// Made by Lightsource::CreateShadowCamera as a child of its light.
class ShadowCamera : public Camera
{
public:
    /// Takes ownership of renderTexture (which may be null when the target could not be made).
    explicit ShadowCamera(RenderTexture* renderTexture);
    ~ShadowCamera() override;

    GameObjectType GetType() const override { return GameObjectType_ShadowCamera; }

    /// World to shadow-map coordinates: lookup matrix x projection x view.
    glm::mat4 GetTextureMatrix();
    /// The shadow map's depth texture; 0 (with an INFO line) when there is none.
    GLuint GetDepthTexture() const;
    RenderTexture* GetRenderTexture() const { return m_renderTexture; }

    /// Maps -1..1 to 0..1 on all three axes.
    static const glm::mat4& GetShadowLookupMatrix();

    RenderTexture* m_renderTexture = nullptr;
};

} // namespace tav
