#pragma once

#include "shading/BlinnPhongNormalMapShader.h"

namespace tav
{

/// Skinned variant of BlinnPhongNormalMapShader ("blinnphong nm animation", "... ex").
class BlinnPhongNormalMapAnimationShader : public BlinnPhongNormalMapShader
{
public:
    explicit BlinnPhongNormalMapAnimationShader(GLuint programHandle);

    void LoadUniformLocations() override;

    void Render(Camera& camera, const LightData& lights, const std::vector<GameMesh*>& objectsToRender) override;
};

} // namespace tav
