#pragma once

#include "shading/MeshShader.h"

#include <vector>

namespace tav
{

class GameMesh;

/// Flat colour of static meshes ("simpleColor"): shadow maps, masks and stencil marking.
class SimpleColorShader : public MeshShader
{
public:
    explicit SimpleColorShader(const BuiltProgram& program);

    void LoadUniformLocations() override;

    /// Note the order: view first, projection second. The colour is set once, before the meshes.
    /// A mesh wholly outside cullVolume (world to clip, by default projection * view) is not
    /// drawn: a narrower one leaves out meshes that could only draw where nothing is to change.
    void Render(const glm::mat4& view, const glm::mat4& projection, const std::vector<GameMesh*>& objectsToRender,
                const glm::vec4& color, const glm::mat4* cullVolume = nullptr);

private:
    GLint m_pvmtMatrix = -1;
    GLint m_color = -1;
};

} // namespace tav
