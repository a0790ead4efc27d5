/*
 * Owns the depth target a light renders into and builds the matrix that takes world positions to
 * coordinates in that map.
 */
#include "scene/ShadowCamera.h"

#include "assets/RenderTexture.h"
#include "engine/Log.h"

namespace tav
{

ShadowCamera::ShadowCamera(RenderTexture* renderTexture) : m_renderTexture(renderTexture) {}

ShadowCamera::~ShadowCamera()
{
    delete m_renderTexture;
    m_renderTexture = nullptr;
}

const glm::mat4& ShadowCamera::GetShadowLookupMatrix()
{
    // GLM takes the values column by column, so the last row written here is the translation. Each
    // axis becomes 0.5 * x + 0.5: -1 gives 0, 0 gives 0.5 and 1 gives 1.
    static const glm::mat4 lookup(0.5f, 0.0f, 0.0f, 0.0f, //
                                  0.0f, 0.5f, 0.0f, 0.0f, //
                                  0.0f, 0.0f, 0.5f, 0.0f, //
                                  0.5f, 0.5f, 0.5f, 1.0f);
    return lookup;
}

glm::mat4 ShadowCamera::GetTextureMatrix()
{
    // Applied right to left: view, projection, then the lookup. No divide by w happens here, so
    // with a perspective projection the user of the matrix must do it.
    return GetShadowLookupMatrix() * m_projection * GetViewMatrix();
}

GLuint ShadowCamera::GetDepthTexture() const
{
    GLuint texture = m_renderTexture != nullptr ? m_renderTexture->GetDepthTexture() : 0;
    if (texture == 0)
        LogInfo("There is no Depth Texture attached to RenderTexture");
    return texture;
}

} // namespace tav
