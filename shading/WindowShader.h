#pragma once

#include "shading/MeshShader.h"

#include <vector>

namespace tav
{

class GameMesh;

/// Window panes showing the mirror image ("window"), blended by each mesh material's
/// reflectivity. Blending is on only during the draw.
class WindowShader : public MeshShader
{
public:
    explicit WindowShader(const BuiltProgram& program);

    void LoadUniformLocations() override;

    /// View first, projection second; texture is the mirror image (the same for every mesh).
    void Render(const glm::mat4& view, const glm::mat4& projection, const std::vector<GameMesh*>& objectsToRender,
                GLuint texture);

private:
    GLint m_pvmtMatrix = -1;
    SamplerTable::Slot m_texSampler0;
    GLint m_reflectivity = -1;
};

} // namespace tav
