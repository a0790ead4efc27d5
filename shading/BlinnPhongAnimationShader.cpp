/*
 * Draws skinned meshes through the drawing path of BlinnPhongShader. The constructor adds the bone
 * matrix uniform to what the base has set up, and Render only describes the skinned variant before
 * handing over to RenderInternal.
 */
#include "shading/BlinnPhongAnimationShader.h"

#include "assets/ModelFlags.h"
#include "shading/LightVariant.h"

namespace tav
{

BlinnPhongAnimationShader::BlinnPhongAnimationShader(const BuiltProgram& program) : BlinnPhongShader(program)
{
    m_boneMatrices = -1;
    Bind();
    // While the base constructor runs, virtual calls do not reach this override, so the bone
    // uniform has to be looked up here.
    BlinnPhongAnimationShader::LoadUniformLocations();
    Unbind();
    ResetLightLimits();
}

void BlinnPhongAnimationShader::LoadUniformLocations()
{
    // Looks up only the uniform needed for skinning and does not call the base version, so it does
    // not refresh the base's locations.
    m_boneMatrices = GetUniformLocation("boneMatrices");
}

void BlinnPhongAnimationShader::Render(const glm::mat4& projection, const glm::mat4& view, const LightData& lights,
                                       const std::vector<GameMesh*>& objectsToRender)
{
    Variant variant;
    // Skinned meshes are placed without their node matrix: the bones carry the node transforms.
    variant.loop = {"BlinnPhongAnimationShader",
                    VertexData_Position | VertexData_Normal | VertexData_Tex2D | VertexData_Bones, VaoErrorForm::Names,
                    false};
    variant.skinned = true;
    RenderInternal(projection, view, lights, objectsToRender, glm::mat4(1.0f), variant);
}

void BlinnPhongAnimationShader::PrepareVariants(const std::vector<LightData>& lightLists)
{
    // The last argument asks for the skinned variants, matching variant.skinned in Render.
    LightVariant::Prepare(*this, *this, lightLists, true);
}

} // namespace tav
