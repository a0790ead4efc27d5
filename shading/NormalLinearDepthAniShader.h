#pragma once

#include "shading/NormalLinearDepthShader.h"
#include "shading/VariantProgram.h"

namespace tav
{

/// The skinned variant ("normalLinearDepth animation"): the meshes' bone matrices deform them.
class NormalLinearDepthAniShader : public NormalLinearDepthShader, public VariantProgram
{
public:
    explicit NormalLinearDepthAniShader(const BuiltProgram& program);

    void LoadUniformLocations() override;
    /// Builds the posed variant its draws select (the light lists do not matter to it).
    void PrepareVariants(const std::vector<LightData>& lightLists) override;

    void Render(Camera& camera, const std::vector<GameMesh*>& objectsToRender) override;

private:
    GLint m_boneMatrices = -1;
};

} // namespace tav
