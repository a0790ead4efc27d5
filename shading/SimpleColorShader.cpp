/*
 * Draws a list of meshes in one flat colour. The constructor stores the uniform locations; Render
 * sets the colour once and has the mesh loop upload a combined matrix per mesh. Render does not
 * bind the program, so the caller must have done so.
 */
#include "shading/SimpleColorShader.h"

#include "assets/ModelFlags.h"

#include <glm/gtc/type_ptr.hpp>

namespace tav
{

SimpleColorShader::SimpleColorShader(const BuiltProgram& program) : MeshShader(program)
{
    Bind();
    SimpleColorShader::LoadUniformLocations();
    Unbind();
}

void SimpleColorShader::LoadUniformLocations()
{
    m_pvmtMatrix = GetUniformLocation("pvmtMatrix");
    m_color = GetUniformLocation("color");
}

void SimpleColorShader::Render(const glm::mat4& view, const glm::mat4& projection,
                               const std::vector<GameMesh*>& objectsToRender, const glm::vec4& color,
                               const glm::mat4* cullVolume)
{
    glUniform4fv(m_color, 1, glm::value_ptr(color));
    const glm::mat4 viewProjection = projection * view;
    MeshLoop loop{"SimpleColorShader", VertexData_Position};
    // The loop holds only an address, so viewProjection must be a local that outlives
    // RenderMeshes.
    loop.clipFromWorld = cullVolume ? cullVolume : &viewProjection;
    RenderMeshes(loop, objectsToRender,
                 [&](GameMesh&, const glm::mat4& model) { UploadMatrix4(m_pvmtMatrix, viewProjection * model); });
}

} // namespace tav
