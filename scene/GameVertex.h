#pragma once

#include "scene/GameObject.h"

namespace tav
{

class GameMesh;

/// A frame pinned to one vertex of a skinned mesh: its world matrix follows the skinned vertex
/// (position and normal, -Z along the normal), so lights and objects can ride on it.
class GameVertex : public GameObject
{
public:
    /// Attaches itself to mesh and reads the vertex's position, normal and bone influences.
    GameVertex(GameMesh* mesh, int32_t vertexIndex);

    GameObjectType GetType() const override { return GameObjectType_Vertex; }
    /// Mesh world x base matrix x translate(skinned position) x turn along the skinned normal.
    /// The object's own position, rotation and scale are not used.
    glm::mat4 GetTransform() override;

    int32_t m_vertexIndex = 0;
    glm::vec4 m_vertexPosition{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec3 m_vertexNormal{0.0f};
    int32_t m_boneIndices[4] = {0, 0, 0, 0};
    float m_boneWeights[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glm::mat4 m_baseMatrix{1.0f};
};

} // namespace tav
