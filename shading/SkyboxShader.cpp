/*
 * Draws one mesh around the eye with a cube texture. Construction stores the matrix location and
 * declares the cube sampler on unit 1; Render needs the program bound, binds the texture and runs
 * the ordinary mesh loop over a single-element list.
 */
#include "shading/SkyboxShader.h"

#include "assets/ModelFlags.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tav
{

SkyboxShader::SkyboxShader(const BuiltProgram& program) : MeshShader(program)
{
    Bind();
    SkyboxShader::LoadUniformLocations();
    Unbind();
}

void SkyboxShader::LoadUniformLocations()
{
    m_pvmtMatrix = GetUniformLocation("pvmtMatrix");
    m_cubeTexSampler = m_samplers.Declare("cubeTexSampler", 1, SamplerTable::Kind::ColorCube, LookUp());
}

void SkyboxShader::Render(const glm::mat4& projection, const glm::mat4& view, const glm::vec3& eye, GLuint cubeTexture,
                          GameMesh* mesh)
{
    const glm::mat4 viewProjection = projection * view;
    // Applied after the mesh's own matrix, so its scale leaves the offset alone: with eye (5, 2,
    // 0), a scaled vertex at (20, 0, 0) lands at (25, 2, 0).
    const glm::mat4 followEye = glm::translate(glm::mat4(1.0f), eye);
    const MeshLoop loop{"SkyboxShader", VertexData_Position | VertexData_Normal | VertexData_Tex2D};
    m_samplers.BindForDraw({{m_cubeTexSampler, cubeTexture}});
    // The mesh loop's checks (a null mesh included) guard the single mesh too.
    RenderMeshes(loop, {mesh},
                 [&](GameMesh&, const glm::mat4& model)
                 { UploadMatrix4(m_pvmtMatrix, viewProjection * followEye * model); });
}

} // namespace tav
