/*
 * Draws skinned meshes in one flat colour, either with this program and per-mesh bone matrices or
 * with a posed variant that needs none. Render picks the program once, then passes RenderMeshes a
 * callback that uploads each mesh's matrices. PrepareVariants looks the variant up ahead of the
 * draws.
 */
#include "shading/SimpleColorAnimationShader.h"

#include "assets/ModelFlags.h"

#include <glm/gtc/type_ptr.hpp>

namespace tav
{

SimpleColorAnimationShader::SimpleColorAnimationShader(const BuiltProgram& program) : MeshShader(program)
{
    Bind();
    SimpleColorAnimationShader::LoadUniformLocations();
    Unbind();
}

void SimpleColorAnimationShader::LoadUniformLocations()
{
    m_pvmtMatrix = GetUniformLocation("pvmtMatrix");
    m_boneMatrices = GetUniformLocation("boneMatrices");
    m_color = GetUniformLocation("color");
}

void SimpleColorAnimationShader::Render(const glm::mat4& view, const glm::mat4& projection,
                                        const std::vector<GameMesh*>& objectsToRender, const glm::vec4& color,
                                        const glm::mat4* cullVolume)
{
    MeshLoop loop{"SimpleColorAnimationShader", VertexData_Position | VertexData_Bones, VaoErrorForm::Names};
    SimpleColorAnimationShader* program = this;
    // Uniform locations belong to one program, so when a variant is selected the colour and matrix
    // locations must come from it, not from this object.
    if (SimpleColorAnimationShader* posed = SelectPosedVariant(*this))
    {
        loop.preSkinned = true;
        program = posed;
    }
    glUniform4fv(program->m_color, 1, glm::value_ptr(color));
    const glm::mat4 viewProjection = projection * view;
    // Points at a local when no volume is given, which lives until RenderMeshes returns.
    loop.clipFromWorld = cullVolume ? cullVolume : &viewProjection;
    RenderMeshes(loop, objectsToRender,
                 [&](GameMesh& mesh, const glm::mat4& model)
                 {
                     UploadMatrix4(program->m_pvmtMatrix, viewProjection * model);
                     // Bone matrices go only to this program's own location, as the loop is marked
                     // pre-skinned whenever the variant draws.
                     if (!loop.preSkinned)
                         UploadBoneMatrices(m_boneMatrices, mesh);
                 });
}

void SimpleColorAnimationShader::PrepareVariants(const std::vector<LightData>&)
{
    FindPosedVariant(*this);
}

} // namespace tav
