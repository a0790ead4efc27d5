/*
 * Draws skinned, normal-mapped meshes through the drawing path of BlinnPhongNormalMapShader. The
 * constructor adds the bone matrix location after the base is built, and Render passes on the
 * vertex data that the meshes need.
 */
#include "shading/BlinnPhongNormalMapAnimationShader.h"

#include "assets/ModelFlags.h"
#include "shading/LightVariant.h"

namespace tav
{

BlinnPhongNormalMapAnimationShader::BlinnPhongNormalMapAnimationShader(const BuiltProgram& program)
    : BlinnPhongNormalMapShader(program)
{
    m_boneMatrices = -1;
    Bind();
    // Must run in this constructor, because virtual calls made by the base constructor cannot
    // reach this override.
    BlinnPhongNormalMapAnimationShader::LoadUniformLocations();
    Unbind();
    ResetLightLimits();
}

void BlinnPhongNormalMapAnimationShader::LoadUniformLocations()
{
    // Covers the bone uniform alone; the base version is not called from here.
    m_boneMatrices = GetUniformLocation("boneMatrices");
}

void BlinnPhongNormalMapAnimationShader::Render(Camera& camera, const LightData& lights,
                                                const std::vector<GameMesh*>& objectsToRender)
{
    // Tangent space serves the normal map and bones serve the skinning, so meshes need both on top
    // of position, normal and texture coordinates.
    MeshLoop loop{"BlinnPhongNormalMapAnimationShader",
                  VertexData_Position | VertexData_Normal | VertexData_Tex2D | VertexData_TangentSpace |
                      VertexData_Bones,
                  VaoErrorForm::Names, true};
    RenderInternal(camera, lights, objectsToRender, loop, true, false);
}

void BlinnPhongNormalMapAnimationShader::PrepareVariants(const std::vector<LightData>& lightLists)
{
    LightVariant::Prepare(*this, *this, lightLists, true);
}

} // namespace tav
