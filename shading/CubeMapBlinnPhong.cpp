/*
 * Draws lit, textured meshes in view space and also supplies the program with six cube face
 * matrices around a centre point, that centre, the near and far distances and a colour. Render
 * brings the face matrices up to date, selects the program specialised for the lights or keeps
 * this one, and calls DrawLit on it. The face matrices are held per object, so the one that draws
 * needs them updated for the same centre.
 */
#include "shading/CubeMapBlinnPhong.h"

#include "assets/Material.h"
#include "assets/ModelFlags.h"
#include "engine/Diagnostics.h"
#include "scene/Camera.h"
#include "scene/GameMesh.h"
#include "scene/LightData.h"
#include "shading/LightVariant.h"

namespace tav
{

CubeMapBlinnPhong::CubeMapBlinnPhong(const BuiltProgram& program) : MeshShader(program), LightLimits(2, 8, 8)
{
    Bind();
    CubeMapBlinnPhong::LoadUniformLocations();
    Unbind();
    LimitToProgram(m_programHandle);
    ResetLightLimits();
}

void CubeMapBlinnPhong::LoadUniformLocations()
{
    auto lookUp = [this](const char* name) { return GetUniformLocation(name); };
    m_pvmtMatrix = lookUp("pvmtMatrix");
    m_vmtMatrix = lookUp("vmtMatrix");
    m_normalMatrix = lookUp("normalMatrix");
    m_lights.LoadShadowMatrixLocations(lookUp);
    m_material.LoadLocations(lookUp);
    m_lights.LoadPixelSizeLocations(lookUp);
    // Unit 0 is the mesh's texture; the shadow slots follow from 1 and the raw depth from 1 + 3 =
    // 4, so no unit is shared.
    m_texSampler0 = m_samplers.Declare("texSampler0", 0, SamplerTable::Kind::Color2D, lookUp);
    m_lightPos = lookUp("lightPos");
    m_nearFar = lookUp("nearFar");
    m_mtMatrix = lookUp("mtMatrix");
    m_cmMat = lookUp("cmMat");
    m_color = lookUp("color");
    m_lights.LoadLightLocations(lookUp);
    // The shadow slots on units 1 to 3, the spot slots' raw depth on 4 and 5.
    m_lights.LoadShadowLocations(lookUp, m_samplers, 1, SamplerTable::Kind::Shadow);
    m_lights.LoadShadowDepthRangeLocations(m_programHandle);
    m_lights.LoadSunLitBeyondLocation(m_programHandle);
    m_lights.LoadShadowDepthSamplerLocations(OptionalLookUp(), m_samplers, 4);
}

void CubeMapBlinnPhong::Render(const glm::vec3& centre, const glm::mat4& projection, const glm::mat4& view,
                               const LightData& lights, const std::vector<GameMesh*>& objectsToRender,
                               const glm::vec4& color)
{
    UpdateCubeFaceMatrices(centre);
    // No skinning flag is set on the key and no bone matrices are uploaded: vertices are drawn as
    // the mesh stores them.
    const LightVariant key = LightVariant::For(lights, *this);
    if (CubeMapBlinnPhong* specialised = key.Select(*this))
    {
        key.ApplyTo(*specialised);
        // DrawLit uploads the faces of the object it runs on. Without this update the variant
        // would send the matrices of an earlier centre.
        specialised->UpdateCubeFaceMatrices(centre);
        specialised->DrawLit(centre, projection, view, lights, objectsToRender, color);
        return;
    }
    DrawLit(centre, projection, view, lights, objectsToRender, color);
}

void CubeMapBlinnPhong::DrawLit(const glm::vec3& centre, const glm::mat4& projection, const glm::mat4& view,
                                const LightData& lights, const std::vector<GameMesh*>& objectsToRender,
                                const glm::vec4& color)
{
    CheckGLError("CUBE BLINN 1");
    // The centre goes up in world space with w = 1, as a point, and so does not depend on the
    // camera's view.
    glUniform4f(m_lightPos, centre.x, centre.y, centre.z, 1.0f);
    // Passes the address of the first float; the six matrices lie one after another, 6 * 16 = 96
    // floats in all.
    glUniformMatrix4fv(m_cmMat, 6, GL_FALSE, &m_faces.GetFaceMatrices()[0][0][0]);
    CheckGLError("CUBE BLINN 2");
    // The same constants CubeFaces builds its projection from, 0.3 and 100, so a change there
    // reaches the matrices and this uniform together.
    glUniform2f(m_nearFar, CubeFaces::NEAR_PLANE, CubeFaces::FAR_PLANE);
    glUniform4fv(m_color, 1, &color.x);
    CheckGLError("CUBE BLINN 3");

    // Lights go into the camera's view space, while the cube data above stays in world space; both
    // sets are needed for each mesh.
    m_lights.UploadLightsInViewSpace(lights, *this, view);
    // The diffuse texture is bound per mesh.
    m_samplers.BindForDraw();
    m_lights.UploadComparedShadowSlots(lights, m_samplers);

    // No clipFromWorld is set, unlike in BlinnPhongShader. A mesh outside the camera's view can
    // still lie inside one of the six faces.
    MeshLoop loop{"CubeMapBlinnPhong", VertexData_Position | VertexData_Normal | VertexData_Tex2D};
    RenderMeshes(loop, objectsToRender,
                 [&](GameMesh& mesh, const glm::mat4& model)
                 {
                     const glm::mat4 viewModel = view * model;
                     CheckGLError("CUBE BLINN Shader Render 1");
                     UploadMatrix4(m_pvmtMatrix, projection * viewModel);
                     UploadMatrix4(m_vmtMatrix, viewModel);
                     UploadNormalMatrix(m_normalMatrix, viewModel);
                     // The model matrix alone gives world positions, the space of the centre and
                     // the face matrices; the view-space matrix above serves the lighting.
                     UploadMatrix4(m_mtMatrix, model);
                     m_lights.UploadShadowMatrices(lights, model);
                     CheckGLError("CUBE BLINN Shader Render 2");

                     const Material& material = MaterialOf(mesh);
                     m_material.Upload(lights, material);
                     BindTexture2D(m_texSampler0, material.m_diffuseTexture);
                 });
    // The shadow slots stay in use until the last mesh is drawn, so the release follows the loop.
    m_lights.ReleaseShadowSamplers();
}

void CubeMapBlinnPhong::RenderWithCamera(const glm::vec3& centre, Camera& camera, const LightData& lights,
                                         const std::vector<GameMesh*>& objectsToRender, const glm::vec4& color)
{
    // The camera supplies only projection and view; the cube faces depend on the centre alone,
    // which may lie anywhere relative to the camera.
    Render(centre, camera.GetProjectionMatrix(), camera.GetViewMatrix(), lights, objectsToRender, color);
}

void CubeMapBlinnPhong::PrepareVariants(const std::vector<LightData>& lightLists)
{
    LightVariant::Prepare(*this, *this, lightLists);
}

} // namespace tav
