#pragma once

#include "shading/BlinnPhongNormalMapShader.h"

namespace tav
{

/// Skinned variant of BlinnPhongNormalMapShader ("blinnphong nm animation", "... ex").
class BlinnPhongNormalMapAnimationShader : public BlinnPhongNormalMapShader
{
public:
    explicit BlinnPhongNormalMapAnimationShader(const BuiltProgram& program);

    void LoadUniformLocations() override;
    /// Builds the variants draws with these light lists select, posed.
    void PrepareVariants(const std::vector<LightData>& lightLists) override;

    void Render(Camera& camera, const LightData& lights, const std::vector<GameMesh*>& objectsToRender) override;
};

} // namespace tav
