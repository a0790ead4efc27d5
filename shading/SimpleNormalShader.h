#pragma once

#include "shading/MeshShader.h"

#include <vector>

namespace tav
{

class GameMesh;

/// View-space normals of static meshes times a colour ("simpleNormal"): the heat mask, whose
/// blue channel holds how squarely the surface faces the camera.
class SimpleNormalShader : public MeshShader
{
public:
    explicit SimpleNormalShader(const BuiltProgram& program);

    void LoadUniformLocations() override;

    /// View first, projection second.
    void Render(const glm::mat4& view, const glm::mat4& projection, const std::vector<GameMesh*>& objectsToRender,
                const glm::vec4& color);

private:
    GLint m_pvmtMatrix = -1;
    GLint m_vmtMatrix = -1;
    GLint m_vmtNormalMatrix = -1;
    GLint m_color = -1;
};

} // namespace tav
