/*
 * Draws skinned meshes into the cube faces on top of the base class's RenderInternal. Render
 * prefers a variant that takes already posed vertices and falls back to this program, which
 * uploads bone matrices for each mesh.
 */
#include "shading/CubeMapCreatorAniShader.h"

#include "assets/ModelFlags.h"

#include <string>

namespace tav
{

CubeMapCreatorAniShader::CubeMapCreatorAniShader(const BuiltProgram& program) : CubeMapCreatorShader(program)
{
    m_boneMatrices = -1;
    Bind();
    // The base constructor has already looked up the shared locations, so this adds the bone array
    // alone.
    CubeMapCreatorAniShader::LoadUniformLocations();
    Unbind();
}

void CubeMapCreatorAniShader::LoadUniformLocations()
{
    m_boneMatrices = GetUniformLocation("boneMatrices");
}

void CubeMapCreatorAniShader::Render(const glm::vec3& centre, const std::vector<GameMesh*>& objectsToRender,
                                     const glm::vec4& color)
{
    MeshLoop loop{"CubeMapCreatorAniShader",
                  VertexData_Position | VertexData_Normal | VertexData_Tex2D | VertexData_Bones};
    if (CubeMapCreatorAniShader* posed = SelectFaceForm(*this, std::string(PRESKINNED_DEFINE)))
    {
        // This program answers for the faces it was last asked to draw, whichever form drew them.
        UpdateCubeFaceMatrices(centre);
        loop.preSkinned = true;
        // Passing -1 makes RenderInternal skip the bone upload.
        posed->RenderInternal(centre, objectsToRender, color, loop, -1);
        return;
    }
    RenderInternal(centre, objectsToRender, color, loop, m_boneMatrices);
}

void CubeMapCreatorAniShader::PrepareVariants(const std::vector<LightData>&)
{
    FindFaceForm(*this, std::string(PRESKINNED_DEFINE));
}

} // namespace tav
