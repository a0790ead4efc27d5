#pragma once

#include "demo/passes/ModelList.h"

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace tav
{

class RenderTexture;

/// The off-screen targets a scene may make.
enum class SceneTarget
{
    Scene,       ///< m_sceneRT: colour and depth, window size, GL_SRGB
    Mirror,      ///< m_mirrorRT: colour and depth, 1024 x 512, GL_SRGB
    NormalDepth, ///< m_normalDepthRT: colour and depth, half window, GL_RGBA32F
    Ssao,        ///< m_ssaoRT: colour only, the size of m_normalDepthRT, GL_RGB
    Blur,        ///< m_blurRT: colour only, the size of m_normalDepthRT, GL_RGB
    HeatMask,    ///< m_heatMaskRT: colour only, window size, GL_SRGB
    GodRayMask,  ///< m_godRayMaskRT: colour only, window size, GL_SRGB; its pass clears it itself.
                 ///< With it comes m_godRayRT: colour only, half window, GL_RGBA16F, the rays
                 ///< before they are added onto the picture (overwritten whole every time)
    CubeMap,     ///< m_cubeMapRT: sRGB cube map with depth
};

/// How a scene's cube target is made.
struct CubeMapSettings
{
    int size = 256;
    glm::vec4 clearColor{1.0f, 0.0f, 1.0f, 1.0f};
    /// A texture copied into the faces when the target is cleared ("" for none).
    std::string clearTexture;
    /// The colour with its smaller levels, read trilinearly: for a reflection that shows the faces
    /// much smaller than they are drawn (see RenderTexture::GenerateCubeMapColorAndDepth).
    bool smallerLevels = false;
};

/// The render targets of one scene: made in its Initialize, deleted in its Finalize. A target the
/// scene does not make, or whose factory failed, is null. Only Create and Release replace them;
/// the passes draw into them through the accessors.
class SceneTargets
{
public:
    SceneTargets();
    /// Deletes what Release has not (the context is still current when scenes are destroyed).
    ~SceneTargets();
    SceneTargets(const SceneTargets&) = delete;
    SceneTargets& operator=(const SceneTargets&) = delete;

    /// Makes the targets in the given order with their sizes, formats and clear colours; window
    /// sizes come from the GlobalRegistry. Make NormalDepth before Ssao and Blur, which take its size.
    void Create(std::initializer_list<SceneTarget> order, const CubeMapSettings& cube = CubeMapSettings());
    /// Deletes every target (each accessor answers null after).
    void Release();

    /// The target's colour texture; 0 with the INFO line "There is no Color Texture attached to
    /// RenderTexture" when the target or its colour texture is missing.
    static GLuint ColorTextureOf(const RenderTexture* target);

    RenderTexture* GetSceneRT() const { return m_sceneRT.get(); }
    RenderTexture* GetMirrorRT() const { return m_mirrorRT.get(); }
    RenderTexture* GetNormalDepthRT() const { return m_normalDepthRT.get(); }
    RenderTexture* GetSsaoRT() const { return m_ssaoRT.get(); }
    RenderTexture* GetBlurRT() const { return m_blurRT.get(); }
    RenderTexture* GetHeatMaskRT() const { return m_heatMaskRT.get(); }
    RenderTexture* GetGodRayMaskRT() const { return m_godRayMaskRT.get(); }
    RenderTexture* GetGodRayRT() const { return m_godRayRT.get(); }
    RenderTexture* GetCubeMapRT() const { return m_cubeMapRT.get(); }

    /// The passes that sample the cube target name here the models that show it, for as long as
    /// they live (the list itself is kept, not a copy).
    void AddCubeMapReaders(const ModelList& readers);
    void RemoveCubeMapReaders(const ModelList& readers);
    /// Every model that shows the cube target, in the order the passes named them.
    ModelList GetCubeMapReaders() const;
    /// A pass showed the cube target through a view other than the frame's camera (a mirror's):
    /// from then on no camera alone tells whether the faces are seen.
    void NoteCubeMapSeenThroughOtherViews() { m_cubeMapSeenThroughOtherViews = true; }
    bool IsCubeMapSeenThroughOtherViews() const { return m_cubeMapSeenThroughOtherViews; }

private:
    std::unique_ptr<RenderTexture> m_sceneRT;
    std::unique_ptr<RenderTexture> m_mirrorRT;
    std::unique_ptr<RenderTexture> m_normalDepthRT;
    std::unique_ptr<RenderTexture> m_ssaoRT;
    std::unique_ptr<RenderTexture> m_blurRT;
    std::unique_ptr<RenderTexture> m_heatMaskRT;
    std::unique_ptr<RenderTexture> m_godRayMaskRT;
    std::unique_ptr<RenderTexture> m_godRayRT;
    std::unique_ptr<RenderTexture> m_cubeMapRT;
    std::vector<const ModelList*> m_cubeMapReaders;
    bool m_cubeMapSeenThroughOtherViews = false;
};

} // namespace tav
