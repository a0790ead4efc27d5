#pragma once

#include "shading/CubeFaces.h"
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

/// Lit meshes drawn into all six faces of a cube render texture in one layered draw per mesh
/// ("cube map blinn"): the geometry stage sends each triangle to the six layers with "cmMat".
class CubeMapBlinnPhong : public MeshShader, public LightLimits, public VariantProgram
{
public:
    explicit CubeMapBlinnPhong(const BuiltProgram& program);

    void LoadUniformLocations() override;
    /// Builds the variants draws with these light lists select.
    void PrepareVariants(const std::vector<LightData>& lightLists) override;

    /// Recomputes the six face matrices for a cube centred at centre.
    void UpdateCubeFaceMatrices(const glm::vec3& centre) { m_faces.Update(centre); }
    const CubeFaces& GetCubeFaces() const { return m_faces; }

    virtual void Render(const glm::vec3& centre, const glm::mat4& projection, const glm::mat4& view,
                        const LightData& lights, const std::vector<GameMesh*>& objectsToRender, const glm::vec4& color);
    virtual void RenderWithCamera(const glm::vec3& centre, Camera& camera, const LightData& lights,
                                  const std::vector<GameMesh*>& objectsToRender, const glm::vec4& color);

    const LightUniforms& GetLightUniforms() const { return m_lights; }

protected:
    /// The uploads and the mesh loop with this program's locations (Render picks the program).
    void DrawLit(const glm::vec3& centre, const glm::mat4& projection, const glm::mat4& view, const LightData& lights,
                 const std::vector<GameMesh*>& objectsToRender, const glm::vec4& color);

    LightUniforms m_lights;
    MaterialUniforms m_material;
    CubeFaces m_faces;

    GLint m_pvmtMatrix = -1;
    GLint m_vmtMatrix = -1;
    GLint m_normalMatrix = -1;
    SamplerTable::Slot m_texSampler0;
    GLint m_lightPos = -1;
    GLint m_nearFar = -1;
    GLint m_mtMatrix = -1;
    GLint m_cmMat = -1;
    GLint m_color = -1;
};

} // namespace tav
