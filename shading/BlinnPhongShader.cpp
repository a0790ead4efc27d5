/*
 * Draws lit, textured meshes with the lighting done in view space, optionally through a mirror
 * matrix. The camera entries forward to Render and RenderMirrored, which describe the draw in a
 * Variant and meet in RenderInternal; an unmirrored draw is one with an identity mirror.
 * RenderInternal picks the program specialised for the lights, or this one, and DrawLit runs on
 * that object with its own uniform locations.
 */
#include "shading/BlinnPhongShader.h"

#include "assets/Material.h"
#include "assets/ModelFlags.h"
#include "engine/Diagnostics.h"
#include "scene/Camera.h"
#include "scene/GameMesh.h"
#include "scene/LightData.h"
#include "shading/LightVariant.h"

namespace tav
{

namespace
{
// Lets one mesh callback serve draws with different label sets: a null label skips the check.
// Render fills two of the three labels, so its third check does nothing.
void Check(const char* label)
{
    if (label)
        CheckGLError(label);
}
} // namespace

// The bone matrix location is not looked up here and stays -1 unless a subclass sets it.
BlinnPhongShader::BlinnPhongShader(const BuiltProgram& program) : MeshShader(program), LightLimits(2, 8, 8)
{
    Bind();
    BlinnPhongShader::LoadUniformLocations();
    Unbind();
    LimitToProgram(m_programHandle);
    ResetLightLimits();
}

void BlinnPhongShader::LoadUniformLocations()
{
    auto lookUp = [this](const char* name) { return GetUniformLocation(name); };
    m_pvmtMatrix = lookUp("pvmtMatrix");
    m_vmtMatrix = lookUp("vmtMatrix");
    m_normalMatrix = lookUp("normalMatrix");
    m_lights.LoadShadowMatrixLocations(lookUp);
    m_material.LoadLocations(lookUp);
    m_lights.LoadPixelSizeLocations(lookUp);
    m_shadowBias = lookUp("shadowBias");
    // A single mesh texture on unit 0 lets the shadow slots start at 1 and the raw depth at 1 + 3
    // = 4. Another texture here would have to move both start numbers up.
    m_texSampler0 = m_samplers.Declare("texSampler0", 0, SamplerTable::Kind::Color2D, lookUp);
    m_lights.LoadLightLocations(lookUp);
    // The shadow slots on units 1 to 3, the spot slots' raw depth on 4 and 5.
    m_lights.LoadShadowLocations(lookUp, m_samplers, 1, SamplerTable::Kind::Shadow);
    m_lights.LoadShadowDepthRangeLocations(m_programHandle);
    m_lights.LoadSunLitBeyondLocation(m_programHandle);
    m_lights.LoadShadowDepthSamplerLocations(OptionalLookUp(), m_samplers, 4);
}

void BlinnPhongShader::Render(const glm::mat4& projection, const glm::mat4& view, const LightData& lights,
                              const std::vector<GameMesh*>& objectsToRender)
{
    Variant variant;
    // The loop's other fields keep their defaults; DrawLit adds the clip matrix and RenderInternal
    // the posed flag where they apply.
    variant.loop = {"BlinnPhongShader", VertexData_Position | VertexData_Normal | VertexData_Tex2D};
    variant.checkLabels[0] = "BlinnPhong Shader Render 1";
    variant.checkLabels[1] = "BlinnPhong Shader Render 2";
    // With the identity as mirror, view * mirror is just the view, so the shared path gives the
    // plain picture.
    RenderInternal(projection, view, lights, objectsToRender, glm::mat4(1.0f), variant);
}

void BlinnPhongShader::RenderWithCamera(Camera& camera, const LightData& lights,
                                        const std::vector<GameMesh*>& objectsToRender)
{
    // Goes through the virtual Render, so a subclass that overrides Render changes this entry too.
    Render(camera.GetProjectionMatrix(), camera.GetViewMatrix(), lights, objectsToRender);
}

void BlinnPhongShader::RenderMirrored(const glm::mat4& projection, const glm::mat4& view, const LightData& lights,
                                      const std::vector<GameMesh*>& objectsToRender, const glm::mat4& mirror)
{
    Variant variant;
    variant.loop = {"BlinnPhongShader", VertexData_Position | VertexData_Normal | VertexData_Tex2D};
    variant.checkLabels[0] = "BlinnPhong Shader Mirrored 1";
    variant.checkLabels[1] = "BlinnPhong Shader Mirrored 2";
    variant.checkLabels[2] = "BlinnPhong Shader Mirrored 3";
    RenderInternal(projection, view, lights, objectsToRender, mirror, variant);
}

void BlinnPhongShader::RenderMirroredWithCamera(Camera& camera, const LightData& lights,
                                                const std::vector<GameMesh*>& objectsToRender, const glm::mat4& mirror)
{
    RenderMirrored(camera.GetProjectionMatrix(), camera.GetViewMatrix(), lights, objectsToRender, mirror);
}

void BlinnPhongShader::RenderInternal(const glm::mat4& projection, const glm::mat4& view, const LightData& lights,
                                      const std::vector<GameMesh*>& objectsToRender, const glm::mat4& mirror,
                                      const Variant& variant)
{
    LightVariant key = LightVariant::For(lights, *this);
    // Set before Select, so that skinned and static draws under the same lights do not share a
    // variant.
    key.preSkinned = variant.skinned;
    if (BlinnPhongShader* specialised = key.Select(*this))
    {
        key.ApplyTo(*specialised);
        if (!key.preSkinned)
        {
            specialised->DrawLit(projection, view, lights, objectsToRender, mirror, variant);
            return;
        }
        // The variant draws the posed vertices: no bone matrices to upload.
        Variant posed = variant;
        // Both flags change together on a copy, since the caller's Variant is const: this one
        // stops the bone upload, the next tells the mesh loop that the vertices are already posed.
        posed.skinned = false;
        posed.loop.preSkinned = true;
        specialised->DrawLit(projection, view, lights, objectsToRender, mirror, posed);
        return;
    }
    // Without a variant this program draws, and variant.skinned still decides whether bone
    // matrices go up.
    DrawLit(projection, view, lights, objectsToRender, mirror, variant);
}

void BlinnPhongShader::DrawLit(const glm::mat4& projection, const glm::mat4& view, const LightData& lights,
                               const std::vector<GameMesh*>& objectsToRender, const glm::mat4& mirror,
                               const Variant& variant)
{
    // The mirror sits between the view and the world: lights are mirrored like the geometry,
    // their directions by the mirror's normal matrix.
    const glm::mat4 lightView = view * mirror;
    m_lights.UploadLights(lights, *this, lightView, glm::mat3(view) * NormalMatrix(mirror), true);
    // The diffuse texture is bound per mesh.
    m_samplers.BindForDraw();
    m_lights.UploadComparedShadowSlots(lights, m_samplers);

    const glm::mat4 clipFromWorld = projection * lightView;
    MeshLoop loop = variant.loop;
    // Contains the mirror, so it agrees with the per-mesh matrix below: clipFromWorld * model
    // equals projection * view * mirror * model. It points at a local and is valid only during
    // this call.
    loop.clipFromWorld = &clipFromWorld;
    RenderMeshes(loop, objectsToRender,
                 [&](GameMesh& mesh, const glm::mat4& model)
                 {
                     const glm::mat4 viewModel = lightView * model;
                     const glm::mat4 pvm = projection * viewModel;
                     // Checking before the uploads separates causes: an error left from earlier
                     // appears under the first label, one from the matrix uploads under the
                     // second.
                     Check(variant.checkLabels[0]);
                     UploadMatrix4(m_pvmtMatrix, pvm);
                     UploadMatrix4(m_vmtMatrix, viewModel);
                     // Built from the view-space matrix, mirror included, so normals end up in the
                     // same space as the lights.
                     UploadNormalMatrix(m_normalMatrix, viewModel);
                     if (variant.skinned)
                         UploadBoneMatrices(m_boneMatrices, mesh);
                     // Takes the world placement without the view: mirror * model is where the
                     // vertices stand before the view is applied, so the shadow lookup follows the
                     // mirrored mesh.
                     m_lights.UploadShadowMatrices(lights, mirror * model);
                     Check(variant.checkLabels[1]);

                     const Material& material = MaterialOf(mesh);
                     m_material.Upload(lights, material);
                     // The bias comes from the material, so it has to be set again for each mesh.
                     glUniform1f(m_shadowBias, material.m_shadowBias);
                     BindTexture2D(m_texSampler0, material.m_diffuseTexture);
                     Check(variant.checkLabels[2]);
                 });
    m_lights.ReleaseShadowSamplers();
}

void BlinnPhongShader::PrepareVariants(const std::vector<LightData>& lightLists)
{
    LightVariant::Prepare(*this, *this, lightLists);
}

} // namespace tav
