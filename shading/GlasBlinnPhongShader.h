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
class RenderTexture;

/// Lit glass that reflects and refracts a cube render texture ("glasBlinnPhong"); at most 2
/// directional, 4 positional and 2 spot lights; the shadow maps and the cube map on the units the
/// class declares (the cube map on the reflection program's unit).
class GlasBlinnPhongShader : public MeshShader, public VariantProgram
{
public:
    explicit GlasBlinnPhongShader(const BuiltProgram& program);

    void LoadUniformLocations() override;
    /// Builds the variants draws with these light lists select.
    void PrepareVariants(const std::vector<LightData>& lightLists) override;

    /// cubeMap may be null or lack a colour texture: cube texture 0 is bound then (INFO line).
    virtual void Render(const glm::mat4& projection, const glm::mat4& view, const glm::vec3& eyePosition,
                        RenderTexture* cubeMap, const LightData& lights, const std::vector<GameMesh*>& objectsToRender,
                        float fPower);
    /// Render with the camera's projection, view matrix and world position.
    virtual void RenderWithCamera(Camera& camera, RenderTexture* cubeMap, const LightData& lights,
                                  const std::vector<GameMesh*>& objectsToRender, float fPower);

    const LightUniforms& GetLightUniforms() const { return m_lights; }

protected:
    /// The uploads and the mesh loop with this program's locations (Render picks the program).
    void DrawLit(const glm::mat4& projection, const glm::mat4& view, const glm::vec3& eyePosition,
                 RenderTexture* cubeMap, const LightData& lights, const std::vector<GameMesh*>& objectsToRender,
                 float fPower);

    /// The fixed light capacity (2, 4, 2); the class has no settable limits.
    LightLimits m_capacity;
    LightUniforms m_lights;
    MaterialUniforms m_material;

    GLint m_mtMatrix = -1;
    GLint m_mtNormalMatrix = -1;
    GLint m_cameraPosWS = -1;
    SamplerTable::Slot m_cubeTexSampler;
    GLint m_pvmtMatrix = -1;
    GLint m_vmtMatrix = -1;
    GLint m_normalMatrix = -1;
    GLint m_fPower = -1;
    GLint m_matReflectFactor = -1;
    GLint m_matRefractFactor = -1;
};

} // namespace tav
