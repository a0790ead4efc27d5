/*
 * Draws window panes blended over the picture already there. Construction looks up the uniforms
 * and declares the texture on unit 0. With the program bound by the caller, Render turns blending
 * on, binds the shared texture once, uploads a matrix and a reflectivity per mesh, and turns
 * blending off.
 */
#include "shading/WindowShader.h"

#include "assets/Material.h"
#include "assets/ModelFlags.h"
#include "scene/GameMesh.h"

namespace tav
{

WindowShader::WindowShader(const BuiltProgram& program) : MeshShader(program)
{
    Bind();
    WindowShader::LoadUniformLocations();
    Unbind();
}

void WindowShader::LoadUniformLocations()
{
    m_pvmtMatrix = GetUniformLocation("pvmtMatrix");
    m_texSampler0 = m_samplers.Declare("texSampler0", 0, SamplerTable::Kind::Color2D, LookUp());
    m_reflectivity = GetUniformLocation("reflectivity");
}

void WindowShader::Render(const glm::mat4& view, const glm::mat4& projection,
                          const std::vector<GameMesh*>& objectsToRender, GLuint texture)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const glm::mat4 viewProjection = projection * view;
    const MeshLoop loop{"WindowShader", VertexData_Position};
    m_samplers.BindForDraw({{m_texSampler0, texture}});
    RenderMeshes(loop, objectsToRender,
                 [&](GameMesh& mesh, const glm::mat4& model)
                 {
                     UploadMatrix4(m_pvmtMatrix, viewProjection * model);
                     // Set for every mesh because a uniform keeps its value: a pane without a
                     // material would otherwise inherit the previous pane's reflectivity instead
                     // of 1.
                     glUniform1f(m_reflectivity, mesh.m_material ? mesh.m_material->m_reflectivity : 1.0f);
                 });
    glDisable(GL_BLEND);
}

} // namespace tav
