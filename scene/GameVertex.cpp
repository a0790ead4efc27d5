/*
 * Computes a frame that rides on one mesh vertex by repeating the bone blending on the CPU. The
 * constructor copies the vertex's bind position, normal, bone influences and the model's base
 * matrix once; GetTransform then blends them with the mesh's current bone matrices on each call,
 * so the frame follows the animation without an update step.
 */
#include "scene/GameVertex.h"

#include "assets/Model.h"
#include "engine/Log.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"

#include <assimp/scene.h>
#include <glm/gtc/matrix_transform.hpp>

namespace tav
{

GameVertex::GameVertex(GameMesh* mesh, int32_t vertexIndex) : m_vertexIndex(vertexIndex)
{
    if (mesh == nullptr)
    {
        LogError("GameVertex made without a mesh");
        return;
    }
    // Attached before the vertex is looked up, so a vertex that does not exist still leaves this
    // object in the tree, with its default fields.
    AttachGameObject(mesh, this);
    GameModel* gameModel = mesh->GetGameModel();
    Model* model = gameModel != nullptr ? gameModel->GetModel().get() : nullptr;
    const aiScene* scene = model != nullptr ? model->GetScene() : nullptr;
    int32_t meshIndex = mesh->m_meshIndex;
    // The signed indices are tested for below 0 before the casts, which would turn -1 into a huge
    // unsigned number.
    if (scene == nullptr || meshIndex < 0 || static_cast<uint32_t>(meshIndex) >= scene->mNumMeshes || vertexIndex < 0 ||
        static_cast<uint32_t>(vertexIndex) >= scene->mMeshes[meshIndex]->mNumVertices)
    {
        LogError("GameVertex: vertex %d of mesh %d does not exist", vertexIndex, meshIndex);
        return;
    }
    const aiMesh* source = scene->mMeshes[meshIndex];
    const aiVector3D& p = source->mVertices[vertexIndex];
    m_vertexPosition = glm::vec4(p.x, p.y, p.z, 1.0f);
    if (source->mNormals != nullptr)
    {
        const aiVector3D& n = source->mNormals[vertexIndex];
        m_vertexNormal = glm::vec3(n.x, n.y, n.z);
    }
    // A vertex with more than four influences keeps these zeros (so bone slot 0 takes weight 1).
    model->GetBoneWeightsAndIndicesForMeshVertex(static_cast<uint32_t>(meshIndex), static_cast<uint32_t>(vertexIndex),
                                                 m_boneIndices, m_boneWeights);
    // The fourth weight is the remainder, so the four add up to 1: 0.5, 0.25 and 0.125 leave
    // 0.125.
    m_boneWeights[3] = 1.0f - (m_boneWeights[0] + m_boneWeights[1] + m_boneWeights[2]);
    m_baseMatrix = model->GetBaseMatrix();
}

glm::mat4 GameVertex::GetTransform()
{
    GameObject* parent = GetParent();
    // The parent can be null or another kind of object, as a destroyed mesh unlinks its children
    // and AttachGameObject can move them; the cast is made only for a parent that reports itself
    // as a mesh.
    const GameMesh* mesh =
        parent != nullptr && parent->GetType() == GameObjectType_Mesh ? static_cast<const GameMesh*>(parent) : nullptr;
    const glm::mat4* bones = mesh != nullptr ? mesh->GetBoneMatrices() : nullptr;

    // Without bone matrices the vertex keeps its bind pose.
    glm::vec3 position(m_vertexPosition);
    glm::vec3 normal = m_vertexNormal;
    if (bones != nullptr)
    {
        glm::vec4 skinned(0.0f);
        glm::vec3 blended(0.0f);
        for (int k = 0; k < 4; ++k)
        {
            int32_t i = m_boneIndices[k];
            // A bone the mesh's 60 matrices do not hold contributes its bind pose.
            glm::mat4 b = (i >= 0 && i < GameMesh::MAX_BONE_MATRICES) ? bones[i] : glm::mat4(1.0f);
            skinned += m_boneWeights[k] * (b * m_vertexPosition);
            // mat3 drops the bone's translation, which must not shift a direction.
            blended += m_boneWeights[k] * (glm::mat3(b) * m_vertexNormal);
        }
        position = glm::vec3(skinned);
        // Normals that cancel out, or a missing normal, give a zero sum that normalize would turn
        // into NaN; the bind normal stays instead.
        if (glm::dot(blended, blended) > 0.0f)
            normal = glm::normalize(blended);
    }

    glm::mat4 world = parent != nullptr ? parent->GetTransform() : glm::mat4(1.0f);
    // The turn is applied first, about the vertex itself, then the move to the skinned position,
    // and only then the base and world matrices.
    return world * m_baseMatrix * glm::translate(glm::mat4(1.0f), position) * YawPitchRotation(normal);
}

} // namespace tav
