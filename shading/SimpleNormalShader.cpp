/*
 * Draws meshes with the matrices a program needs to work on view-space normals, tinted by one
 * colour. Construction looks the uniform locations up with the program bound. Render expects the
 * caller to have bound it again, sets the colour for the whole list and uploads three matrices per
 * mesh.
 */
#include "shading/SimpleNormalShader.h"

#include "assets/ModelFlags.h"

#include <glm/gtc/type_ptr.hpp>

namespace tav
{

SimpleNormalShader::SimpleNormalShader(const BuiltProgram& program) : MeshShader(program)
{
    Bind();
    SimpleNormalShader::LoadUniformLocations();
    Unbind();
}

void SimpleNormalShader::LoadUniformLocations()
{
    m_pvmtMatrix = GetUniformLocation("pvmtMatrix");
    m_vmtMatrix = GetUniformLocation("vmtMatrix");
    m_vmtNormalMatrix = GetUniformLocation("vmtNormalMatrix");
    m_color = GetUniformLocation("color");
}

void SimpleNormalShader::Render(const glm::mat4& view, const glm::mat4& projection,
                                const std::vector<GameMesh*>& objectsToRender, const glm::vec4& color)
{
    glUniform4fv(m_color, 1, glm::value_ptr(color));
    const MeshLoop loop{"SimpleNormalShader", VertexData_Position | VertexData_Normal | VertexData_Tex2D};
    RenderMeshes(loop, objectsToRender,
                 [&](GameMesh&, const glm::mat4& model)
                 {
                     // Formed once and used three times; the normal matrix must come from it
                     // without the projection, which would distort directions.
                     const glm::mat4 viewModel = view * model;
                     UploadMatrix4(m_pvmtMatrix, projection * viewModel);
                     UploadMatrix4(m_vmtMatrix, viewModel);
                     UploadNormalMatrix(m_vmtNormalMatrix, viewModel);
                 });
}

} // namespace tav
