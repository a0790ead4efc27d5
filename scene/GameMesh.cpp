/*
 * Ties one mesh of a placed model to its data, which it reaches through the parent GameModel by
 * m_meshIndex. The bone matrices are written from outside, by GameModel's animation;
 * UpdatePosedVertices then turns them into posed vertices on demand.
 */
#include "scene/GameMesh.h"

#include "assets/Material.h"
#include "assets/Model.h"
#include "assets/SkinnedVertices.h"
#include "engine/Log.h"
#include "scene/GameModel.h"

#include <assimp/scene.h>

namespace tav
{

GameMesh::GameMesh(int32_t meshIndex, std::shared_ptr<Material> material, bool animated)
    : m_meshIndex(meshIndex), m_material(std::move(material))
{
    // A non-empty vector is what marks the mesh as animated. The identities hold until a clip is
    // first evaluated.
    if (animated)
        m_boneMatrices.assign(MAX_BONE_MATRICES, glm::mat4(1.0f));
}

// Defined here, where SkinnedVertices is complete, because the unique_ptr member has to delete
// one.
GameMesh::~GameMesh() = default;

SkinnedVertices* GameMesh::UpdatePosedVertices()
{
    GameModel* gameModel = GetGameModel();
    const Model* model = gameModel != nullptr ? gameModel->GetModel().get() : nullptr;
    if (model == nullptr || m_meshIndex < 0 || static_cast<uint32_t>(m_meshIndex) >= model->GetMeshCount())
        return nullptr;
    // Made on the first request, so a mesh that is not asked for posed vertices holds none. The
    // mesh keeps ownership; callers get a plain pointer that is valid as long as the mesh lives.
    if (!m_posedVertices)
        m_posedVertices = std::make_unique<SkinnedVertices>();
    const Model::MeshEntry& entry = model->GetMeshEntry(static_cast<uint32_t>(m_meshIndex));
    // Without bone matrices the skinned programs draw the bind pose: every slot the identity.
    if (!m_posedVertices->Update(entry, GetBoneMatrices(), m_boneMatrices.size()))
        return nullptr;
    return m_posedVertices.get();
}

GameModel* GameMesh::GetGameModel() const
{
    // The type is checked before the static_cast, which would not notice another kind of parent.
    GameObject* parent = GetParent();
    if (parent == nullptr || parent->GetType() != GameObjectType_Model)
        return nullptr;
    return static_cast<GameModel*>(parent);
}

glm::vec3 GameMesh::GetVertexWorldPosition(int32_t vertexIndex)
{
    GameModel* gameModel = GetGameModel();
    const Model* model = gameModel != nullptr ? gameModel->GetModel().get() : nullptr;
    const aiScene* scene = model != nullptr ? model->GetScene() : nullptr;
    if (scene == nullptr || m_meshIndex < 0 || static_cast<uint32_t>(m_meshIndex) >= scene->mNumMeshes)
    {
        // Failures return the origin, which is also a possible vertex position; only the log tells
        // them apart.
        LogError("GameMesh::GetVertexWorldPosition: the mesh has no model data");
        return glm::vec3(0.0f);
    }
    const aiMesh* mesh = scene->mMeshes[m_meshIndex];
    if (vertexIndex < 0 || static_cast<uint32_t>(vertexIndex) >= mesh->mNumVertices)
    {
        LogError("GameMesh::GetVertexWorldPosition: vertex %d is not in mesh %d", vertexIndex, m_meshIndex);
        return glm::vec3(0.0f);
    }
    const aiVector3D& v = mesh->mVertices[vertexIndex];
    // Applied from right to left: the mesh's node, the model's base matrix, then the placement in
    // the world.
    glm::vec4 world = GetTransform() * model->GetBaseMatrix() * model->GetMeshEntry(m_meshIndex).m_nodeMatrix *
                      glm::vec4(v.x, v.y, v.z, 1.0f);
    return glm::vec3(world);
}

} // namespace tav
