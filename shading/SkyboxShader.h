#pragma once

#include "shading/MeshShader.h"

namespace tav
{

class GameMesh;

/// The cube-mapped sky ("skybox"): one mesh drawn translated to the eye, the cube map on unit 1.
class SkyboxShader : public MeshShader
{
public:
    explicit SkyboxShader(GLuint programHandle);

    void LoadUniformLocations() override;

    /// Draws the mesh centred on eye, so the sky never moves relative to the camera.
    void Render(const glm::mat4& projection, const glm::mat4& view, const glm::vec3& eye, GLuint cubeTexture,
                GameMesh* mesh);

private:
    GLint m_pvmtMatrix = -1;
    GLint m_cubeTexSampler = -1;
};

} // namespace tav
