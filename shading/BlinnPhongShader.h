#pragma once

#include "shading/LightLimits.h"
#include "shading/LightUniforms.h"
#include "shading/MaterialUniforms.h"
#include "shading/MeshShader.h"
#include "shading/VariantProgram.h"

#include <vector>

namespace tav
{

class Camera;
class GameMesh;
class LightData;

/// Lit, textured, shadow-receiving static meshes ("blinnphong", "blinnphong ex"): lights in the
/// camera's view space; the diffuse texture and the shadow maps on the units the class declares.
class BlinnPhongShader : public MeshShader, public LightLimits, public VariantProgram
{
public:
    explicit BlinnPhongShader(const BuiltProgram& program);

    void LoadUniformLocations() override;
    /// Builds the variants draws with these light lists select.
    void PrepareVariants(const std::vector<LightData>& lightLists) override;

    virtual void Render(const glm::mat4& projection, const glm::mat4& view, const LightData& lights,
                        const std::vector<GameMesh*>& objectsToRender);
    /// Render with the camera's projection and view matrix.
    virtual void RenderWithCamera(Camera& camera, const LightData& lights,
                                  const std::vector<GameMesh*>& objectsToRender);
    /// Render with the mirror matrix placed between the view and the world (lights included).
    virtual void RenderMirrored(const glm::mat4& projection, const glm::mat4& view, const LightData& lights,
                                const std::vector<GameMesh*>& objectsToRender, const glm::mat4& mirror);
    virtual void RenderMirroredWithCamera(Camera& camera, const LightData& lights,
                                          const std::vector<GameMesh*>& objectsToRender, const glm::mat4& mirror);

    /// The light and shadow uniforms (for tests and subclasses).
    const LightUniforms& GetLightUniforms() const { return m_lights; }

protected:
    /// What differs between Render, RenderMirrored and the skinned subclass's Render.
    struct Variant
    {
        MeshLoop loop;
        bool skinned = false;            ///< "boneMatrices" uploaded after "normalMatrix"
        const char* checkLabels[3] = {}; ///< CheckGLError labels (none when null)
    };
    /// The shared body: draws with the light variant of the lights (or this program when there is
    /// none), see DrawLit.
    void RenderInternal(const glm::mat4& projection, const glm::mat4& view, const LightData& lights,
                        const std::vector<GameMesh*>& objectsToRender, const glm::mat4& mirror, const Variant& variant);
    /// Lights in the space of view × mirror, then the mesh loop, with this program's locations.
    void DrawLit(const glm::mat4& projection, const glm::mat4& view, const LightData& lights,
                 const std::vector<GameMesh*>& objectsToRender, const glm::mat4& mirror, const Variant& variant);

    LightUniforms m_lights;
    MaterialUniforms m_material;

    GLint m_pvmtMatrix = -1;
    GLint m_vmtMatrix = -1;
    GLint m_normalMatrix = -1;
    GLint m_shadowBias = -1;
    SamplerTable::Slot m_texSampler0;
    GLint m_boneMatrices = -1; ///< the skinned subclass's
};

} // namespace tav
