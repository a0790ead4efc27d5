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

BlinnPhongNormalMapShader::BlinnPhongNormalMapShader(GLuint programHandle)
    : MeshShader(programHandle), LightLimits(2, 8, 8)
{
    Bind();
    BlinnPhongNormalMapShader::LoadUniformLocations();
    Unbind();
    LimitToProgram(programHandle);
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
    m_texSampler0 = lookUp("texSampler0");
    m_texSampler1 = lookUp("texSampler1");
    m_lights.LoadLightLocations(lookUp);
    m_lights.LoadShadowLocations(lookUp);
    m_lights.LoadShadowDepthRangeLocations(m_programHandle);
    m_lights.LoadShadowDepthSamplerLocations(m_programHandle);
    AssignSamplerUnits({{"texSampler0", 0},
                        {"texSampler1", 1},
                        {"dirLightShadowSampler", 2},
                        {"spotLightShadow0Sampler", 3},
                        {"spotLightShadow1Sampler", 4},
                        {"spotLightShadow0DepthSampler", 5},
                        {"spotLightShadow1DepthSampler", 6}});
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
    key.preSkinned = skinned;
    if (BlinnPhongNormalMapShader* specialised = key.Select(*this))
    {
        key.ApplyTo(*specialised);
        if (!key.preSkinned)
        {
            specialised->DrawLit(camera, lights, objectsToRender, loop, false, checkErrors);
            return;
        }
        // The variant draws the posed vertices: no bone matrices to upload.
        MeshLoop posed = loop;
        posed.preSkinned = true;
        specialised->DrawLit(camera, lights, objectsToRender, posed, false, checkErrors);
        return;
    }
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
    glUniform3fv(m_eyePosWS, 1, &eye.x);
    m_lights.UploadComparedShadowSlots(lights, 2, 5);

    const glm::mat4 projectionView = projection * view;
    MeshLoop culled = loop;
    culled.clipFromWorld = &projectionView;
    RenderMeshes(culled, objectsToRender,
                 [&](GameMesh& mesh, const glm::mat4& model)
                 {
                     UploadMatrix4(m_pvmtMatrix, projectionView * model);
                     UploadMatrix4(m_mtMatrix, model);
                     UploadNormalMatrix(m_mtNormalMatrix, model);
                     if (skinned)
                         UploadBoneMatrices(m_boneMatrices, mesh);
                     m_lights.UploadShadowMatrices(lights, model);

                     const Material& material = MaterialOf(mesh);
                     m_material.Upload(lights, material);
                     BindTexture2D(m_texSampler0, 0, material.m_diffuseTexture);
                     BindTexture2D(m_texSampler1, 1, material.m_normalTexture);
                 });
    m_lights.ReleaseShadowSamplers();
}

void BlinnPhongNormalMapShader::PrepareVariants(const std::vector<LightData>& lightLists)
{
    LightVariant::Prepare(*this, *this, lightLists);
}

} // namespace tav
