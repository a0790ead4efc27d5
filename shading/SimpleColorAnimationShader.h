#pragma once

#include "shading/MeshShader.h"
#include "shading/VariantProgram.h"

#include <vector>

namespace tav
{

class GameMesh;

/// Flat colour of skinned meshes ("simple color animation"); not a SimpleColorShader.
class SimpleColorAnimationShader : public MeshShader, public VariantProgram
{
public:
    explicit SimpleColorAnimationShader(const BuiltProgram& program);

    void LoadUniformLocations() override;
    /// Builds the posed variant its draws select (the light lists do not matter to it).
    void PrepareVariants(const std::vector<LightData>& lightLists) override;

    /// View first, projection second; the meshes' bone matrices deform them.
    /// A mesh wholly outside cullVolume (world to clip, by default projection * view) is not
    /// drawn: a narrower one leaves out meshes that could only draw where nothing is to change.
    void Render(const glm::mat4& view, const glm::mat4& projection, const std::vector<GameMesh*>& objectsToRender,
                const glm::vec4& color, const glm::mat4* cullVolume = nullptr);

private:
    GLint m_pvmtMatrix = -1;
    GLint m_boneMatrices = -1;
    GLint m_color = -1;
};

} // namespace tav
