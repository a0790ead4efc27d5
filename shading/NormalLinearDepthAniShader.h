#pragma once

#include "shading/NormalLinearDepthShader.h"

namespace tav
{

/// The skinned variant ("normalLinearDepth animation"): the meshes' bone matrices deform them.
class NormalLinearDepthAniShader : public NormalLinearDepthShader
{
public:
    explicit NormalLinearDepthAniShader(GLuint programHandle);

    void LoadUniformLocations() override;

    void Render(Camera& camera, const std::vector<GameMesh*>& objectsToRender) override;

private:
    GLint m_boneMatrices = -1;
};

} // namespace tav
