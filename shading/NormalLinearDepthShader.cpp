/*
 * Uploads the camera's near and far distances, then passes RenderMeshes a callback that sets three
 * matrices for each mesh that survives culling. Render supplies the settings for static meshes,
 * while RenderWith is the body a skinned subclass reuses with its own loop settings and bone
 * location. The program must already be bound, as the uniforms go to the current one.
 */
#include "shading/NormalLinearDepthShader.h"

#include "assets/ModelFlags.h"
#include "engine/Log.h"
#include "scene/Camera.h"
#include "scene/GameMesh.h"

namespace tav
{

NormalLinearDepthShader::NormalLinearDepthShader(const BuiltProgram& program) : MeshShader(program)
{
    Bind();
    NormalLinearDepthShader::LoadUniformLocations();
    Unbind();
}

void NormalLinearDepthShader::LoadUniformLocations()
{
    m_pvmtMatrix = GetUniformLocation("pvmtMatrix");
    m_vmtMatrix = GetUniformLocation("vmtMatrix");
    m_vmtInvTranspMatrix = GetUniformLocation("vmtInvTranspMatrix");
    m_near = GetUniformLocation("near");
    m_far = GetUniformLocation("far");
}

void NormalLinearDepthShader::Render(Camera& camera, const std::vector<GameMesh*>& objectsToRender)
{
    const MeshLoop loop{"NormalLinearDepthShader", VertexData_Position | VertexData_Normal | VertexData_Tex2D};
    RenderWith(loop, camera, objectsToRender, -1);
}

void NormalLinearDepthShader::RenderWith(const MeshLoop& loop, Camera& camera,
                                         const std::vector<GameMesh*>& objectsToRender, GLint boneMatrices)
{
    if (camera.m_zNear == 0.0f || camera.m_zFar == 0.0f)
        LogError("Did u set Camera Near Far Parameters for SSAO ???? %s needs them", loop.className);
    glUniform1f(m_near, camera.m_zNear);
    glUniform1f(m_far, camera.m_zFar);

    const glm::mat4 view = camera.GetViewMatrix();
    const glm::mat4 projection = camera.GetProjectionMatrix();
    const glm::mat4 viewProjection = projection * view;
    // The loop passed in is const, so a copy takes the clip matrix. It points at a local, which
    // works because RenderMeshes returns before that local goes away.
    MeshLoop culled = loop;
    culled.clipFromWorld = &viewProjection;
    RenderMeshes(culled, objectsToRender,
                 [&](GameMesh& mesh, const glm::mat4& model)
                 {
                     const glm::mat4 viewModel = view * model;
                     UploadMatrix4(m_vmtMatrix, viewModel);
                     // The inverse transpose keeps normals perpendicular under uneven scaling: a
                     // stretch by 2 along x becomes a factor of 0.5 for the normal's x.
                     UploadMatrix4(m_vmtInvTranspMatrix, glm::transpose(glm::inverse(viewModel)));
                     UploadMatrix4(m_pvmtMatrix, projection * viewModel);
                     // -1 means the program reads no bones, as for static meshes and pre-skinned
                     // variants.
                     if (boneMatrices != -1)
                         UploadBoneMatrices(boneMatrices, mesh);
                 });
}

} // namespace tav
