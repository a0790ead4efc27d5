/*
 * Makes, owns and deletes a scene's off-screen render targets, and gathers the models that show
 * its cube map. Create fills the slots it is asked for, with window sizes read from GlobalRegistry
 * at that moment, so a changed window size needs another Create. Release empties every slot. The
 * list of cube map readers is separate from the targets and is changed only by the calls that add
 * and remove readers.
 */
#include "demo/passes/SceneTargets.h"

#include "assets/RenderTexture.h"
#include "engine/GlobalRegistry.h"
#include "engine/Log.h"

#include <algorithm>

namespace tav
{

namespace
{
/// Replaces target by a newly made one; the old one goes first, so the two never live together.
void Remake(std::unique_ptr<RenderTexture>& target, RenderTexture* made)
{
    target.reset();
    target.reset(made);
}

void SetClear(const std::unique_ptr<RenderTexture>& target, const glm::vec4& color)
{
    // A factory that failed leaves the slot null, and the accessors then answer null.
    if (target)
        target->SetClearColor(color);
}
} // namespace

SceneTargets::SceneTargets() = default;

SceneTargets::~SceneTargets()
{
    // Harmless after an earlier Release, as resetting an empty pointer does nothing.
    Release();
}

// Slots not named in order keep what they hold; a target named again is made anew.
void SceneTargets::Create(std::initializer_list<SceneTarget> order, const CubeMapSettings& cube)
{
    const GlobalRegistry& registry = GlobalRegistry::GetInstance();
    const int width = registry.m_width;
    const int height = registry.m_height;
    // The half sizes are worked out afresh for each entry, so a NormalDepth made earlier in this
    // list, or still held from an earlier Create, sets the size of Ssao and Blur. For a 1281 x 721
    // window, integer division gives 640 x 360.
    for (SceneTarget which : order)
    {
        // The SSAO chain runs at the size of the normal/depth target; without one it falls back
        // to the same half-window size.
        const int halfWidth = m_normalDepthRT ? m_normalDepthRT->GetWidth() : width / 2;
        const int halfHeight = m_normalDepthRT ? m_normalDepthRT->GetHeight() : height / 2;
        switch (which)
        {
        case SceneTarget::Scene:
            Remake(m_sceneRT, RenderTexture::GenerateColorDepth(GL_SRGB, width, height));
            SetClear(m_sceneRT, glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
            break;
        case SceneTarget::Mirror:
            Remake(m_mirrorRT, RenderTexture::GenerateColorDepth(GL_SRGB, 1024, 512));
            SetClear(m_mirrorRT, glm::vec4(0.1f, 0.1f, 0.1f, 0.1f));
            break;
        case SceneTarget::NormalDepth:
            Remake(m_normalDepthRT, RenderTexture::GenerateColorDepth(GL_RGBA32F, width / 2, height / 2));
            SetClear(m_normalDepthRT, glm::vec4(0.1f, 0.1f, 0.1f, 0.1f));
            break;
        case SceneTarget::Ssao:
            Remake(m_ssaoRT, RenderTexture::GenerateColorOnly(GL_RGB, halfWidth, halfHeight));
            SetClear(m_ssaoRT, glm::vec4(0.0f));
            break;
        case SceneTarget::Blur:
            Remake(m_blurRT, RenderTexture::GenerateColorOnly(GL_RGB, halfWidth, halfHeight));
            SetClear(m_blurRT, glm::vec4(0.0f));
            break;
        case SceneTarget::HeatMask:
            // Window-sized, so that the sphere's edges in the mask fall on the picture's own pixels.
            Remake(m_heatMaskRT, RenderTexture::GenerateColorOnly(GL_SRGB, width, height));
            SetClear(m_heatMaskRT, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
            break;
        case SceneTarget::GodRayMask:
            Remake(m_godRayMaskRT, RenderTexture::GenerateColorOnly(GL_SRGB, width, height));
            // SceneTarget has no value of its own for the rays, so their target is made only here,
            // together with the mask.
            Remake(m_godRayRT, RenderTexture::GenerateColorOnly(GL_RGBA16F, width / 2, height / 2));
            break;
        case SceneTarget::CubeMap:
            Remake(m_cubeMapRT, RenderTexture::GenerateCubeMapColorAndDepth(cube.size, cube.size, cube.smallerLevels));
            SetClear(m_cubeMapRT, cube.clearColor);
            if (m_cubeMapRT && !cube.clearTexture.empty())
                m_cubeMapRT->SetClearTexture(cube.clearTexture);
            break;
        }
    }
}

// Leaves the cube map readers and the other-views flag as they are, so both carry over to the next
// Create.
void SceneTargets::Release()
{
    // One after the other in a fixed order, while the context is current.
    m_sceneRT.reset();
    m_mirrorRT.reset();
    m_normalDepthRT.reset();
    m_ssaoRT.reset();
    m_blurRT.reset();
    m_heatMaskRT.reset();
    m_godRayMaskRT.reset();
    m_godRayRT.reset();
    m_cubeMapRT.reset();
}

void SceneTargets::AddCubeMapReaders(const ModelList& readers)
{
    // Keeps the address, so the list must stay in place until RemoveCubeMapReaders is called with
    // the same object. A list added twice is gathered twice.
    m_cubeMapReaders.push_back(&readers);
}

void SceneTargets::RemoveCubeMapReaders(const ModelList& readers)
{
    // Compares addresses, not contents, and drops every occurrence; an unknown list changes
    // nothing.
    m_cubeMapReaders.erase(std::remove(m_cubeMapReaders.begin(), m_cubeMapReaders.end(), &readers),
                           m_cubeMapReaders.end());
}

ModelList SceneTargets::GetCubeMapReaders() const
{
    ModelList all;
    // Dereferencing entry.model yields the scene's own pointer by reference, not a copy, so the
    // new entry can follow it too. Models in several lists appear several times.
    for (const ModelList* readers : m_cubeMapReaders)
        for (const ModelList::Entry& entry : readers->GetEntries())
            all.Add(*entry.model, entry.window);
    return all;
}

GLuint SceneTargets::ColorTextureOf(const RenderTexture* target)
{
    // The null test comes first, so a missing target is never dereferenced.
    if (!target || target->GetColorTexture() == 0)
    {
        LogInfo("There is no Color Texture attached to RenderTexture");
        return 0;
    }
    return target->GetColorTexture();
}

} // namespace tav
