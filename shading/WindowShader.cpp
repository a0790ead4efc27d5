#include "shading/WindowShader.h"

#include "assets/Material.h"
#include "assets/ModelFlags.h"
#include "scene/GameMesh.h"
#include "shading/TextureBinding.h"

namespace tav
{

WindowShader::WindowShader(GLuint programHandle) : MeshShader(programHandle)
{
    Bind();
    WindowShader::LoadUniformLocations();
    Unbind();
}

void WindowShader::LoadUniformLocations()
{
    m_pvmtMatrix = GetUniformLocation("pvmtMatrix");
    m_texSampler0 = GetUniformLocation("texSampler0");
    m_reflectivity = GetUniformLocation("reflectivity");
}

void WindowShader::Render(const glm::mat4& view, const glm::mat4& projection,
                          const std::vector<GameMesh*>& objectsToRender, GLuint texture)
{
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const glm::mat4 viewProjection = projection * view;
    const MeshLoop loop{"WindowShader", VertexData_Position};
    RenderMeshes(loop, objectsToRender,
                 [&](GameMesh& mesh, const glm::mat4& model)
                 {
                     UploadMatrix4(m_pvmtMatrix, viewProjection * model);
                     glUniform1f(m_reflectivity, mesh.m_material ? mesh.m_material->m_reflectivity : 1.0f);
                     BindTextureToUnit(m_texSampler0, 0, GL_TEXTURE_2D, texture);
                 });
    glDisable(GL_BLEND);
}

} // namespace tav
