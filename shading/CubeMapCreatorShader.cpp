/*
 * Draws textured meshes into six cube layers around one centre, choosing at each call which form
 * of the program does it. Render asks for a bound variant and runs RenderInternal on that object,
 * or on itself when there is none. RenderInternal uploads the shared uniforms once and leaves the
 * model matrix, bones and diffuse texture to the callback run for the meshes. A switch shared by
 * all instances decides whether the vertex-layer form is tried.
 */
#include "shading/CubeMapCreatorShader.h"

#include "assets/Material.h"
#include "assets/ModelFlags.h"
#include "scene/GameMesh.h"

#include <string>

namespace tav
{

namespace
{
bool g_vertexLayersEnabled = true;
} // namespace

bool CubeMapCreatorShader::VertexLayersSupported()
{
    return GLEW_ARB_shader_viewport_layer_array != 0;
}

void CubeMapCreatorShader::SetVertexLayersEnabled(bool enabled)
{
    g_vertexLayersEnabled = enabled;
}

bool CubeMapCreatorShader::VertexLayersWanted()
{
    // Both conditions are read at each request, so flipping the switch takes effect at the next
    // draw.
    return g_vertexLayersEnabled && VertexLayersSupported();
}

CubeMapCreatorShader::CubeMapCreatorShader(const BuiltProgram& program) : MeshShader(program)
{
    Bind();
    CubeMapCreatorShader::LoadUniformLocations();
    Unbind();
}

void CubeMapCreatorShader::LoadUniformLocations()
{
    m_lightPos = GetUniformLocation("lightPos");
    m_nearFar = GetUniformLocation("nearFar");
    m_mtMatrix = GetUniformLocation("mtMatrix");
    m_cmMat = GetUniformLocation("cmMat");
    m_texSampler0 = m_samplers.Declare("texSampler0", 0, SamplerTable::Kind::Color2D, LookUp());
    m_color = GetUniformLocation("color");
    // Only the vertex-layer forms have it; the others are not told off for lacking it.
    m_instanceLayers = glGetUniformLocation(m_programHandle, "instanceLayers");
}

void CubeMapCreatorShader::Render(const glm::vec3& centre, const std::vector<GameMesh*>& objectsToRender,
                                  const glm::vec4& color)
{
    MeshLoop loop{"CubeMapCreatorShader", VertexData_Position | VertexData_Normal | VertexData_Tex2D};
    // With empty defines FindFaceForm tries the vertex-layer form alone, because the
    // geometry-stage form without defines is this program itself.
    if (CubeMapCreatorShader* form = SelectFaceForm(*this, std::string()))
    {
        // This program answers for the faces it was last asked to draw, whichever form drew them.
        UpdateCubeFaceMatrices(centre);
        form->RenderInternal(centre, objectsToRender, color, loop, -1);
        return;
    }
    RenderInternal(centre, objectsToRender, color, loop, -1);
}

void CubeMapCreatorShader::RenderAtObject(GameObject& object, const std::vector<GameMesh*>& objectsToRender,
                                          const glm::vec4& color)
{
    Render(object.GetWorldPosition(), objectsToRender, color);
}

void CubeMapCreatorShader::RenderInternal(const glm::vec3& centre, const std::vector<GameMesh*>& objectsToRender,
                                          const glm::vec4& color, MeshLoop loop, GLint boneMatrices)
{
    // A variant is a separate object with its own m_faces, so the matrices are computed here,
    // before they are uploaded.
    UpdateCubeFaceMatrices(centre);
    if (m_instanceLayers != -1)
    {
        loop.layerClipFromWorld = m_faces.GetFaceMatrices();
        loop.instanceLayers = m_instanceLayers;
    }
    glUniform4f(m_lightPos, centre.x, centre.y, centre.z, 1.0f);
    // One call reads 6 x 16 = 96 consecutive floats, so the face matrices must lie next to each
    // other in memory.
    glUniformMatrix4fv(m_cmMat, 6, GL_FALSE, &m_faces.GetFaceMatrices()[0][0][0]);
    glUniform2f(m_nearFar, CubeFaces::NEAR_PLANE, CubeFaces::FAR_PLANE);
    glUniform4fv(m_color, 1, &color.x);
    // The diffuse texture is bound per mesh.
    m_samplers.BindForDraw();

    RenderMeshes(loop, objectsToRender,
                 [&](GameMesh& mesh, const glm::mat4& model)
                 {
                     UploadMatrix4(m_mtMatrix, model);
                     if (boneMatrices != -1)
                         UploadBoneMatrices(boneMatrices, mesh);
                     BindTexture2D(m_texSampler0, MaterialOf(mesh).m_diffuseTexture);
                 });
}

void CubeMapCreatorShader::PrepareVariants(const std::vector<LightData>&)
{
    // These must be the defines Render passes, or the first draw would have to build another form.
    FindFaceForm(*this, std::string());
}

} // namespace tav
