/*
 * Draws meshes lit in world space with a diffuse and a normal map. Render names the vertex data it
 * needs and hands over to RenderInternal, which looks for a program specialised for the current
 * lights and falls back to this one. DrawLit then runs on the object chosen, because uniform
 * locations and sampler slots belong to one program: lights, eye and shadow slots go up once,
 * matrices and material once per mesh.
 */
#include "shading/BlinnPhongNormalMapShader.h"

#include "assets/Material.h"
#include "assets/ModelFlags.h"
#include "engine/Diagnostics.h"
#include "scene/Camera.h"
#include "scene/GameMesh.h"
#include "scene/LightData.h"
#include "shading/LightVariant.h"

namespace tav
{

BlinnPhongNormalMapShader::BlinnPhongNormalMapShader(const BuiltProgram& program)
    : MeshShader(program), LightLimits(2, 8, 8)
{
    Bind();
    // The class-qualified call bypasses virtual dispatch. A subclass looks up its own additions,
    // such as m_boneMatrices, which stays -1 here; GL ignores uploads to location -1.
    BlinnPhongNormalMapShader::LoadUniformLocations();
    Unbind();
    LimitToProgram(m_programHandle);
    ResetLightLimits();
}

void BlinnPhongNormalMapShader::LoadUniformLocations()
{
    auto lookUp = [this](const char* name) { return GetUniformLocation(name); };
    m_pvmtMatrix = lookUp("pvmtMatrix");
    m_mtMatrix = lookUp("mtMatrix");
    m_mtNormalMatrix = lookUp("mtNormalMatrix");
    m_lights.LoadShadowMatrixLocations(lookUp);
    m_eyePosWS = lookUp("eyePosWS");
    m_material.LoadLocations(lookUp);
    m_lights.LoadPixelSizeLocations(lookUp);
    // Units 0 and 1 belong to the mesh's own maps, so the shadow slots start at 2 and, three slots
    // later, the raw depth at 2 + 3 = 5. The ranges must not overlap: GL rejects a draw in which
    // samplers of different types share a unit.
    m_texSampler0 = m_samplers.Declare("texSampler0", 0, SamplerTable::Kind::Color2D, lookUp);
    m_texSampler1 = m_samplers.Declare("texSampler1", 1, SamplerTable::Kind::Color2D, lookUp);
    m_lights.LoadLightLocations(lookUp);
    // The shadow slots on units 2 to 4, the spot slots' raw depth on 5 and 6.
    m_lights.LoadShadowLocations(lookUp, m_samplers, 2, SamplerTable::Kind::Shadow);
    m_lights.LoadShadowDepthRangeLocations(m_programHandle);
    m_lights.LoadSunLitBeyondLocation(m_programHandle);
    m_lights.LoadShadowDepthSamplerLocations(OptionalLookUp(), m_samplers, 5);
}

void BlinnPhongNormalMapShader::Render(Camera& camera, const LightData& lights,
                                       const std::vector<GameMesh*>& objectsToRender)
{
    MeshLoop loop{"BlinnPhongNormalMapShader",
                  VertexData_Position | VertexData_Normal | VertexData_Tex2D | VertexData_TangentSpace,
                  VaoErrorForm::Names, true};
    RenderInternal(camera, lights, objectsToRender, loop, false, true);
}

void BlinnPhongNormalMapShader::RenderInternal(Camera& camera, const LightData& lights,
                                               const std::vector<GameMesh*>& objectsToRender, const MeshLoop& loop,
                                               bool skinned, bool checkErrors)
{
    LightVariant key = LightVariant::For(lights, *this);
    // Part of the key, so a skinned draw asks for a different variant than a static draw under the
    // same lights.
    key.preSkinned = skinned;
    if (BlinnPhongNormalMapShader* specialised = key.Select(*this))
    {
        // Comes before DrawLit, which hands the specialised object itself to the light upload as
        // its limits.
        key.ApplyTo(*specialised);
        if (!key.preSkinned)
        {
            specialised->DrawLit(camera, lights, objectsToRender, loop, false, checkErrors);
            return;
        }
        // The variant draws the posed vertices: no bone matrices to upload.
        MeshLoop posed = loop;
        // Belongs together with the false passed for skinned below: the loop is told that the
        // vertices are already posed, and DrawLit skips the bone upload.
        posed.preSkinned = true;
        specialised->DrawLit(camera, lights, objectsToRender, posed, false, checkErrors);
        return;
    }
    // No variant for this key: this program draws, and skinned keeps its value, so a skinned mesh
    // still gets its bone matrices.
    DrawLit(camera, lights, objectsToRender, loop, skinned, checkErrors);
}

void BlinnPhongNormalMapShader::DrawLit(Camera& camera, const LightData& lights,
                                        const std::vector<GameMesh*>& objectsToRender, const MeshLoop& loop,
                                        bool skinned, bool checkErrors)
{
    if (checkErrors)
        CheckGLError("BlinnPhong NORMAL MAP Render 1");
    // Normal mapping lights in world space: positions and directions go up as stored.
    m_lights.UploadLightsInWorldSpace(lights, *this);
    if (checkErrors)
        CheckGLError("BlinnPhong NORMAL MAP Render 5");

    const glm::mat4 projection = camera.GetProjectionMatrix();
    const glm::mat4 view = camera.GetViewMatrix();
    const glm::vec3 eye = camera.GetWorldPosition();
    // In world space the eye is not at the origin as it is in view space, so its position has to
    // go up along with the lights.
    glUniform3fv(m_eyePosWS, 1, &eye.x);
    // The diffuse and normal maps are bound per mesh.
    m_samplers.BindForDraw();
    m_lights.UploadComparedShadowSlots(lights, m_samplers);

    const glm::mat4 projectionView = projection * view;
    MeshLoop culled = loop;
    // Points at a local, so this copy of the loop must not be kept beyond the call.
    culled.clipFromWorld = &projectionView;
    RenderMeshes(culled, objectsToRender,
                 [&](GameMesh& mesh, const glm::mat4& model)
                 {
                     UploadMatrix4(m_pvmtMatrix, projectionView * model);
                     UploadMatrix4(m_mtMatrix, model);
                     UploadNormalMatrix(m_mtNormalMatrix, model);
                     if (skinned)
                         UploadBoneMatrices(m_boneMatrices, mesh);
                     // Depends on the model matrix and therefore goes up for each mesh, unlike the
                     // shadow slots set before the loop.
                     m_lights.UploadShadowMatrices(lights, model);

                     const Material& material = MaterialOf(mesh);
                     m_material.Upload(lights, material);
                     BindTexture2D(m_texSampler0, material.m_diffuseTexture);
                     BindTexture2D(m_texSampler1, material.m_normalTexture);
                 });
    // Comes after the mesh loop, whose draws still use the shadow slots set up before it.
    m_lights.ReleaseShadowSamplers();
}

void BlinnPhongNormalMapShader::PrepareVariants(const std::vector<LightData>& lightLists)
{
    LightVariant::Prepare(*this, *this, lightLists);
}

} // namespace tav
