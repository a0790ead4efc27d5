/*
 * Draws skinned meshes through the base class's RenderWith, choosing at each Render between a
 * pre-skinned variant and uploading bone matrices to this program.
 */
#include "shading/NormalLinearDepthAniShader.h"

#include "assets/ModelFlags.h"

namespace tav
{

NormalLinearDepthAniShader::NormalLinearDepthAniShader(const BuiltProgram& program) : NormalLinearDepthShader(program)
{
    Bind();
    NormalLinearDepthAniShader::LoadUniformLocations();
    Unbind();
}

void NormalLinearDepthAniShader::LoadUniformLocations()
{
    // The base version is not called here; the base constructor has already looked up the other
    // locations.
    m_boneMatrices = GetUniformLocation("boneMatrices");
}

void NormalLinearDepthAniShader::Render(Camera& camera, const std::vector<GameMesh*>& objectsToRender)
{
    MeshLoop loop{"NormalLinearDepthAniShader",
                  VertexData_Position | VertexData_Normal | VertexData_Tex2D | VertexData_Bones};
    if (NormalLinearDepthAniShader* posed = SelectPosedVariant(*this))
    {
        loop.preSkinned = true;
        // Called on the variant, so its own uniform locations are used; -1 keeps RenderWith from
        // uploading bones.
        posed->RenderWith(loop, camera, objectsToRender, -1);
        return;
    }
    RenderWith(loop, camera, objectsToRender, m_boneMatrices);
}

void NormalLinearDepthAniShader::PrepareVariants(const std::vector<LightData>&)
{
    FindPosedVariant(*this);
}

} // namespace tav
