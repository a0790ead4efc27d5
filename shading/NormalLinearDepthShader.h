#pragma once

#include "shading/MeshShader.h"

#include <vector>

namespace tav
{

class Camera;
class GameMesh;

/// View-space normals and linear depth of static meshes ("normalLinearDepth") into the
/// floating-point target of the SSAO chain; depth runs from the camera's near to its far plane.
class NormalLinearDepthShader : public MeshShader
{
public:
    explicit NormalLinearDepthShader(const BuiltProgram& program);

    void LoadUniformLocations() override;

    /// Logs an ERROR (and still draws) when the camera has no near or far distance.
    virtual void Render(Camera& camera, const std::vector<GameMesh*>& objectsToRender);

protected:
    /// The shared body: near/far check under the class's name, then the mesh loop.
    void RenderWith(const MeshLoop& loop, Camera& camera, const std::vector<GameMesh*>& objectsToRender,
                    GLint boneMatrices);

    GLint m_pvmtMatrix = -1;
    GLint m_vmtMatrix = -1;
    GLint m_vmtInvTranspMatrix = -1;
    GLint m_near = -1;
    GLint m_far = -1;
};

} // namespace tav
