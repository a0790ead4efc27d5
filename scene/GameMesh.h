#pragma once

#include "scene/GameObject.h"

#include <memory>
#include <vector>

namespace tav
{

class GameModel;
class Material;

/// One mesh of a placed model: the index of its mesh in the parent's Model, its surface, and
/// for animated models up to 60 bone matrices. Always the child of the GameModel that made it.
class GameMesh : public GameObject
{
public:
    static constexpr int MAX_BONE_MATRICES = 60;

    /// With animated, holds 60 identity bone matrices.
    GameMesh(int32_t meshIndex, std::shared_ptr<Material> material, bool animated);
    ~GameMesh() override = default;

    GameObjectType GetType() const override { return GameObjectType_Mesh; }

    /// The parent when it is a GameModel, else null.
    GameModel* GetGameModel() const;
    /// World position of one (unskinned) vertex of the mesh: world x base x node matrix x vertex.
    glm::vec3 GetVertexWorldPosition(int32_t vertexIndex);

    bool HasBoneMatrices() const { return !m_boneMatrices.empty(); }
    /// The 60 bone matrices (column-major, ready for "boneMatrices"), or null without bones.
    const glm::mat4* GetBoneMatrices() const { return m_boneMatrices.empty() ? nullptr : m_boneMatrices.data(); }

    int32_t m_meshIndex = 0;
    std::shared_ptr<Material> m_material;
    /// 60 entries for animated models, empty otherwise.
    std::vector<glm::mat4> m_boneMatrices;
};

} // namespace tav
