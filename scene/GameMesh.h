#pragma once

#include "scene/GameObject.h"

#include <memory>
#include <vector>

namespace tav
{

class GameModel;
class Material;
class SkinnedVertices;

/// One mesh of a placed model: the index of its mesh in the parent's Model, its surface, and
/// for animated models up to 60 bone matrices. Always the child of the GameModel that made it.
class GameMesh : public GameObject
{
public:
    static constexpr int MAX_BONE_MATRICES = 60;

    /// With animated, holds 60 identity bone matrices.
    GameMesh(int32_t meshIndex, std::shared_ptr<Material> material, bool animated);
    ~GameMesh() override;

    GameObjectType GetType() const override { return GameObjectType_Mesh; }

    /// The parent when it is a GameModel, else null.
    GameModel* GetGameModel() const;
    /// World position of one (unskinned) vertex of the mesh: world x base x node matrix x vertex.
    glm::vec3 GetVertexWorldPosition(int32_t vertexIndex);

    bool HasBoneMatrices() const { return !m_boneMatrices.empty(); }
    /// The 60 bone matrices (column-major, ready for "boneMatrices"), or null without bones.
    const glm::mat4* GetBoneMatrices() const { return m_boneMatrices.empty() ? nullptr : m_boneMatrices.data(); }

    /// The mesh's vertices posed with its bone matrices, posed again whenever those changed, for
    /// the skinned programs' pre-skinned variants (the bind pose without bone matrices). Null when
    /// the model holds no vertices with bones for this mesh.
    SkinnedVertices* UpdatePosedVertices();

    int32_t m_meshIndex = 0;
    std::shared_ptr<Material> m_material;
    /// 60 entries for animated models, empty otherwise.
    std::vector<glm::mat4> m_boneMatrices;

private:
    std::unique_ptr<SkinnedVertices> m_posedVertices;
};

} // namespace tav
