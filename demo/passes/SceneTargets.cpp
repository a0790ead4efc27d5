#include "demo/passes/SceneTargets.h"

#include "assets/RenderTexture.h"
#include "engine/GlobalRegistry.h"
#include "engine/Log.h"

namespace tav
{

namespace
{
void DeleteTarget(RenderTexture*& target)
{
    delete target;
    target = nullptr;
}

void SetClear(RenderTexture* target, const glm::vec4& color)
{
    if (target)
        target->SetClearColor(color);
}
} // namespace

SceneTargets::~SceneTargets()
{
    Release();
}

void SceneTargets::Create(std::initializer_list<SceneTarget> order, const CubeMapSettings& cube)
{
    const GlobalRegistry& registry = GlobalRegistry::GetInstance();
    const int width = registry.m_width;
    const int height = registry.m_height;
    for (SceneTarget which : order)
    {
        // The SSAO chain runs at the size of the normal/depth target; without one it falls back
        // to the same half-window size.
        const int halfWidth = m_normalDepthRT ? m_normalDepthRT->GetWidth() : width / 2;
        const int halfHeight = m_normalDepthRT ? m_normalDepthRT->GetHeight() : height / 2;
        switch (which)
        {
        case SceneTarget::Scene:
            DeleteTarget(m_sceneRT);
            m_sceneRT = RenderTexture::GenerateColorDepth(GL_SRGB, width, height);
            SetClear(m_sceneRT, glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
            break;
        case SceneTarget::Mirror:
            DeleteTarget(m_mirrorRT);
            m_mirrorRT = RenderTexture::GenerateColorDepth(GL_SRGB, 1024, 512);
            SetClear(m_mirrorRT, glm::vec4(0.1f, 0.1f, 0.1f, 0.1f));
            break;
        case SceneTarget::NormalDepth:
            DeleteTarget(m_normalDepthRT);
            m_normalDepthRT = RenderTexture::GenerateColorDepth(GL_RGBA32F, width / 2, height / 2);
            SetClear(m_normalDepthRT, glm::vec4(0.1f, 0.1f, 0.1f, 0.1f));
            break;
        case SceneTarget::Ssao:
            DeleteTarget(m_ssaoRT);
            m_ssaoRT = RenderTexture::GenerateColorOnly(GL_RGB, halfWidth, halfHeight);
            SetClear(m_ssaoRT, glm::vec4(0.0f));
            break;
        case SceneTarget::Blur:
            DeleteTarget(m_blurRT);
            m_blurRT = RenderTexture::GenerateColorOnly(GL_RGB, halfWidth, halfHeight);
            SetClear(m_blurRT, glm::vec4(0.0f));
            break;
        case SceneTarget::HeatMask:
            DeleteTarget(m_heatMaskRT);
            // The mask only scales the distortion, and is read filtered: half the window is enough.
            m_heatMaskRT = RenderTexture::GenerateColorOnly(GL_SRGB, width / 2, height / 2);
            SetClear(m_heatMaskRT, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
            break;
        case SceneTarget::GodRayMask:
            DeleteTarget(m_godRayMaskRT);
            m_godRayMaskRT = RenderTexture::GenerateColorOnly(GL_SRGB, width, height);
            DeleteTarget(m_godRayRT);
            m_godRayRT = RenderTexture::GenerateColorOnly(GL_RGBA16F, width / 2, height / 2);
            break;
        case SceneTarget::CubeMap:
            DeleteTarget(m_cubeMapRT);
            m_cubeMapRT = RenderTexture::GenerateCubeMapColorAndDepth(cube.size, cube.size);
            SetClear(m_cubeMapRT, cube.clearColor);
            if (m_cubeMapRT && !cube.clearTexture.empty())
                m_cubeMapRT->SetClearTexture(cube.clearTexture);
            break;
        }
    }
}

void SceneTargets::Release()
{
    DeleteTarget(m_sceneRT);
    DeleteTarget(m_mirrorRT);
    DeleteTarget(m_normalDepthRT);
    DeleteTarget(m_ssaoRT);
    DeleteTarget(m_blurRT);
    DeleteTarget(m_heatMaskRT);
    DeleteTarget(m_godRayMaskRT);
    DeleteTarget(m_godRayRT);
    DeleteTarget(m_cubeMapRT);
}

GLuint SceneTargets::ColorTextureOf(const RenderTexture* target)
{
    if (!target || target->GetColorTexture() == 0)
    {
        LogInfo("There is no Color Texture attached to RenderTexture");
        return 0;
    }
    return target->GetColorTexture();
}

} // namespace tav
