#pragma once

#include "shading/MeshShader.h"

namespace tav
{

class GameMesh;

/// The cube-mapped sky ("skybox"): one mesh drawn translated to the eye.
class SkyboxShader : public MeshShader
{
public:
    explicit SkyboxShader(const BuiltProgram& program);

    void LoadUniformLocations() override;

    /// Draws the mesh centred on eye, so the sky never moves relative to the camera.
    void Render(const glm::mat4& projection, const glm::mat4& view, const glm::vec3& eye, GLuint cubeTexture,
                GameMesh* mesh);

private:
    GLint m_pvmtMatrix = -1;
    SamplerTable::Slot m_cubeTexSampler;
};

} // namespace tav
