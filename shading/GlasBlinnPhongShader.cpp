/*
 * Draws glass meshes lit in view space, with a cube map for their surroundings. RenderWithCamera
 * takes the matrices and eye position from a camera and calls Render, which picks a variant for
 * the lights or falls back to this program. DrawLit then uploads lights, cube map and shadow slots
 * once, and matrices and material for each mesh. The light limits live in the member m_capacity,
 * which variant selection and the light upload both read.
 */
#include "shading/GlasBlinnPhongShader.h"

#include "assets/Material.h"
#include "assets/ModelFlags.h"
#include "assets/RenderTexture.h"
#include "engine/Diagnostics.h"
#include "engine/Log.h"
#include "scene/Camera.h"
#include "scene/GameMesh.h"
#include "scene/LightData.h"
#include "shading/LightVariant.h"

namespace tav
{

GlasBlinnPhongShader::GlasBlinnPhongShader(const BuiltProgram& program) : MeshShader(program), m_capacity(2, 4, 2)
{
    Bind();
    GlasBlinnPhongShader::LoadUniformLocations();
    Unbind();
    m_capacity.SetLightLimits(2, 4, 2);
    m_capacity.LimitToProgram(m_programHandle);
}

void GlasBlinnPhongShader::LoadUniformLocations()
{
    auto lookUp = [this](const char* name) { return GetUniformLocation(name); };
    m_mtMatrix = lookUp("mtMatrix");
    m_mtNormalMatrix = lookUp("mtNormalMatrix");
    m_cameraPosWS = lookUp("cameraPosWS");
    // Unit 6 lies above the shadow units 1 to 5. OpenGL refuses a draw when samplers of different
    // types point to the same unit, so the cube sampler needs one of its own.
    m_cubeTexSampler = m_samplers.Declare("cubeTexSampler", 6, SamplerTable::Kind::ColorCube, lookUp);
    m_pvmtMatrix = lookUp("pvmtMatrix");
    m_vmtMatrix = lookUp("vmtMatrix");
    m_normalMatrix = lookUp("normalMatrix");
    m_lights.LoadShadowMatrixLocations(lookUp);
    // The glass program has no emissive term.
    m_material.LoadLocations(lookUp, MaterialUniforms::SpecularAndShininess);
    m_lights.LoadPixelSizeLocations(lookUp);
    m_lights.LoadLightLocations(lookUp);
    // The shadow slots on units 1 to 3, the spot slots' raw depth on 4 and 5.
    m_lights.LoadShadowLocations(lookUp, m_samplers, 1, SamplerTable::Kind::Shadow);
    m_lights.LoadShadowDepthRangeLocations(m_programHandle);
    m_lights.LoadSunLitBeyondLocation(m_programHandle);
    m_lights.LoadShadowDepthSamplerLocations(OptionalLookUp(), m_samplers, 4);
    m_fPower = lookUp("fPower");
    m_matReflectFactor = lookUp("matReflectFactor");
    m_matRefractFactor = lookUp("matRefractFactor");
}

void GlasBlinnPhongShader::Render(const glm::mat4& projection, const glm::mat4& view, const glm::vec3& eyePosition,
                                  RenderTexture* cubeMap, const LightData& lights,
                                  const std::vector<GameMesh*>& objectsToRender, float fPower)
{
    // The key is worked out from the lights and this object's limits. When Select returns null,
    // this program draws the same lists itself.
    const LightVariant key = LightVariant::For(lights, m_capacity);
    if (GlasBlinnPhongShader* specialised = key.Select(*this))
    {
        // DrawLit reads the limits of the object it runs on, so the variant's have to be set
        // before the call.
        key.ApplyTo(specialised->m_capacity);
        specialised->DrawLit(projection, view, eyePosition, cubeMap, lights, objectsToRender, fPower);
        return;
    }
    DrawLit(projection, view, eyePosition, cubeMap, lights, objectsToRender, fPower);
}

void GlasBlinnPhongShader::DrawLit(const glm::mat4& projection, const glm::mat4& view, const glm::vec3& eyePosition,
                                   RenderTexture* cubeMap, const LightData& lights,
                                   const std::vector<GameMesh*>& objectsToRender, float fPower)
{
    // The lights are moved into view space to match the vmtMatrix and normalMatrix uploaded for
    // each mesh, so all three must use the same view.
    m_lights.UploadLightsInViewSpace(lights, m_capacity, view);
    // A null cube map and one without a colour texture both end up as handle 0, which is logged
    // below while the draw continues.
    const GLuint cubeTexture = cubeMap ? cubeMap->GetColorTexture() : 0;
    m_samplers.BindForDraw({{m_cubeTexSampler, cubeTexture}});
    // The shadow slots stay set up for the whole mesh loop, and ReleaseShadowSamplers undoes this
    // after the last mesh.
    m_lights.UploadComparedShadowSlots(lights, m_samplers);

    glUniform3fv(m_cameraPosWS, 1, &eyePosition.x);
    if (cubeTexture == 0)
        LogInfo("There is no Color Texture attached to RenderTexture");
    glUniform1f(m_fPower, fPower);

    MeshLoop loop{"GlasBlinnPhongShader", VertexData_Position | VertexData_Normal | VertexData_Tex2D};
    loop.drawCheckLabels[0] = "GLAS BLINN PHONG Shader Render 4.1";
    loop.drawCheckLabels[1] = "GLAS BLINN PHONG Shader Render 4.2";
    loop.drawCheckLabels[2] = "GLAS BLINN PHONG Shader Render 4.3";
    RenderMeshes(loop, objectsToRender,
                 [&](GameMesh& mesh, const glm::mat4& model)
                 {
                     // The product is kept because three uploads use it. Matrices apply from right
                     // to left: model to world, then to view, then projection.
                     const glm::mat4 viewModel = view * model;
                     CheckGLError("GLAS BLINN PHONG Shader Render 1");
                     UploadMatrix4(m_pvmtMatrix, projection * viewModel);
                     UploadMatrix4(m_vmtMatrix, viewModel);
                     UploadNormalMatrix(m_normalMatrix, viewModel);
                     // The world-space pair goes with cameraPosWS, which is also in world space,
                     // while the matrices above serve the view-space lighting.
                     UploadMatrix4(m_mtMatrix, model);
                     UploadNormalMatrix(m_mtNormalMatrix, model);
                     // The shadow matrices depend on the model matrix, so they are uploaded again
                     // for each mesh, unlike the lights themselves.
                     m_lights.UploadShadowMatrices(lights, model);
                     CheckGLError("GLAS BLINN PHONG Shader Render 2");

                     const Material& material = MaterialOf(mesh);
                     m_material.Upload(lights, material);
                     // Reflection and refraction come from the mesh's material, so one call can
                     // mix different kinds of glass, while fPower is shared by the whole list.
                     glUniform1f(m_matReflectFactor, material.m_reflectivity);
                     glUniform1f(m_matRefractFactor, material.m_refractionIndex);
                     CheckGLError("GLAS BLINN PHONG Shader Render 3");
                 });
    m_lights.ReleaseShadowSamplers();
}

void GlasBlinnPhongShader::RenderWithCamera(Camera& camera, RenderTexture* cubeMap, const LightData& lights,
                                            const std::vector<GameMesh*>& objectsToRender, float fPower)
{
    const glm::vec3 eye = camera.GetWorldPosition();
    Render(camera.GetProjectionMatrix(), camera.GetViewMatrix(), eye, cubeMap, lights, objectsToRender, fPower);
}

void GlasBlinnPhongShader::PrepareVariants(const std::vector<LightData>& lightLists)
{
    // Uses the same m_capacity as Render, so the keys prepared here match the ones that draws with
    // these lists ask for.
    LightVariant::Prepare(*this, m_capacity, lightLists);
}

} // namespace tav
