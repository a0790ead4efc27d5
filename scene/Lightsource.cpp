#include "scene/Lightsource.h"

#include "assets/RenderTexture.h"
#include "scene/ShadowCamera.h"

namespace tav
{

Lightsource::~Lightsource()
{
    for (ShadowCamera* camera : m_shadowCameras)
        delete camera;
    m_shadowCameras.clear();
}

ShadowCamera* Lightsource::CreateShadowCamera(int32_t width, int32_t height)
{
    // A failed target leaves the camera without a shadow map; LightData refuses such a slot.
    auto* camera = new ShadowCamera(RenderTexture::GenerateDepthOnly(GL_DEPTH_COMPONENT, width, height));
    if (RenderTexture* map = camera->GetRenderTexture())
    {
        // A pass may read the map before this frame's shadow pass: start it at the far depth.
        map->Bind();
        map->Clear();
        map->Unbind();
    }
    SetupShadowCamera(camera);
    AttachGameObject(this, camera);
    m_shadowCameras.push_back(camera);
    return camera;
}

ShadowCamera* Lightsource::GetShadowCamera(size_t index) const
{
    return index < m_shadowCameras.size() ? m_shadowCameras[index] : nullptr;
}

} // namespace tav
