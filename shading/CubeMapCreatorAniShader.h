#pragma once

#include "shading/CubeMapCreatorShader.h"

namespace tav
{

/// Skinned variant of CubeMapCreatorShader ("cube map creator animation").
class CubeMapCreatorAniShader : public CubeMapCreatorShader
{
public:
    explicit CubeMapCreatorAniShader(const BuiltProgram& program);

    void LoadUniformLocations() override;
    /// Builds the posed form of the faces its draws select (the light lists do not matter to it).
    void PrepareVariants(const std::vector<LightData>& lightLists) override;

    void Render(const glm::vec3& centre, const std::vector<GameMesh*>& objectsToRender,
                const glm::vec4& color) override;

protected:
    GLint m_boneMatrices = -1;
};

} // namespace tav
