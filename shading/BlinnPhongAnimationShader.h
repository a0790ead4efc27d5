#pragma once

#include "shading/BlinnPhongShader.h"

namespace tav
{

/// Skinned variant of BlinnPhongShader ("blinnphong animation", "blinnphong animation ex"):
/// up to 60 bone matrices, 4 weights per vertex; the mesh's node matrix is left out.
class BlinnPhongAnimationShader : public BlinnPhongShader
{
public:
    explicit BlinnPhongAnimationShader(const BuiltProgram& program);

    void LoadUniformLocations() override;
    /// Builds the variants draws with these light lists select, posed.
    void PrepareVariants(const std::vector<LightData>& lightLists) override;

    void Render(const glm::mat4& projection, const glm::mat4& view, const LightData& lights,
                const std::vector<GameMesh*>& objectsToRender) override;
};

} // namespace tav
