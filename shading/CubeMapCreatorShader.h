#pragma once

#include "shading/CubeFaces.h"
#include "shading/MeshShader.h"

#include <vector>

namespace tav
{

class GameMesh;
class GameObject;

/// Unlit textured meshes drawn into all six faces of a cube render texture in one layered draw
/// per mesh ("cube map creator"); the colour tints the diffuse texture.
class CubeMapCreatorShader : public MeshShader
{
public:
    explicit CubeMapCreatorShader(GLuint programHandle);

    /// The define of the program's form that copies faces kept in six layers of a 2D array
    /// ("keptColor", "keptDepth") back into the bound cube target, bytes and depths as they are.
    static constexpr const char* FACE_COPY_DEFINE = "#define FACE_COPY\n";

    void LoadUniformLocations() override;

    void UpdateCubeFaceMatrices(const glm::vec3& centre) { m_faces.Update(centre); }
    const CubeFaces& GetCubeFaces() const { return m_faces; }

    virtual void Render(const glm::vec3& centre, const std::vector<GameMesh*>& objectsToRender, const glm::vec4& color);
    /// Render with the object's world position as the cube centre.
    virtual void RenderAtObject(GameObject& object, const std::vector<GameMesh*>& objectsToRender,
                                const glm::vec4& color);

protected:
    /// Shared body of this class and its skinned subclass.
    void RenderInternal(const glm::vec3& centre, const std::vector<GameMesh*>& objectsToRender, const glm::vec4& color,
                        const MeshLoop& loop, GLint boneMatrices);

    GLint m_texSampler0 = -1;
    CubeFaces m_faces;
    GLint m_mtMatrix = -1;
    GLint m_cmMat = -1;
    GLint m_color = -1;
    GLint m_lightPos = -1;
    GLint m_nearFar = -1;
};

} // namespace tav
