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

/// Lit static meshes with a tangent-space normal map ("blinnphong nm", "blinnphong nm ex"):
/// lighting in world space; diffuse and normal maps and the shadow maps on the units it declares.
class BlinnPhongNormalMapShader : public MeshShader, public LightLimits, public VariantProgram
{
public:
    explicit BlinnPhongNormalMapShader(const BuiltProgram& program);

    void LoadUniformLocations() override;
    /// Builds the variants draws with these light lists select.
    void PrepareVariants(const std::vector<LightData>& lightLists) override;

    virtual void Render(Camera& camera, const LightData& lights, const std::vector<GameMesh*>& objectsToRender);

    const LightUniforms& GetLightUniforms() const { return m_lights; }

protected:
    /// Shared body of this class and its skinned subclass: draws with the light variant of the
    /// lights (or this program when there is none), see DrawLit.
    void RenderInternal(Camera& camera, const LightData& lights, const std::vector<GameMesh*>& objectsToRender,
                        const MeshLoop& loop, bool skinned, bool checkErrors);
    /// The uploads and the mesh loop with this program's locations.
    void DrawLit(Camera& camera, const LightData& lights, const std::vector<GameMesh*>& objectsToRender,
                 const MeshLoop& loop, bool skinned, bool checkErrors);

    LightUniforms m_lights;
    MaterialUniforms m_material;

    GLint m_pvmtMatrix = -1;
    GLint m_mtMatrix = -1;
    GLint m_mtNormalMatrix = -1;
    GLint m_eyePosWS = -1;
    SamplerTable::Slot m_texSampler0;
    SamplerTable::Slot m_texSampler1;
    GLint m_boneMatrices = -1; ///< the skinned subclass's
};

} // namespace tav
