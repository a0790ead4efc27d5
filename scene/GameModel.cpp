/*
 * Places a Model in the scene as one GameMesh per mesh, and poses and measures those meshes.
 * Animate and SetClipTime evaluate a clip, then UpdateBoneMatrices walks the node tree and stores
 * the result in the game meshes. The view and screen queries share ForEachDrawnMesh, and
 * AddPosedToScreenReach reads the stored bones, so the pose for a frame has to be set before it is
 * called.
 */
#include "scene/GameModel.h"

#include "assets/AnimationClip.h"
#include "assets/Material.h"
#include "assets/Model.h"
#include "assets/SkeletalAnimator.h"
#include "assets/SkinnedVertices.h"
#include "engine/FourCC.h"
#include "engine/Log.h"
#include "scene/ClipBox.h"
#include "scene/GameMesh.h"

#include <assimp/scene.h>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>

namespace tav
{

namespace
{
// aiMatrix4x4 is stored row by row; GLM reads column by column. Reading the rows as columns
// gives the transpose, so one more transpose yields the same mathematical matrix.
glm::mat4 ToGlm(const aiMatrix4x4& m)
{
    // make_mat4 reads 16 floats in a row from a1 on. A translation, held in a4, b4 and c4, ends up
    // in column 3, where GLM expects it.
    return glm::transpose(glm::make_mat4(&m.a1));
}
} // namespace

// The result is never null, even without a model. It is made with new and is meant to be freed
// through Delete, which also frees the meshes.
GameModel* GameModel::Create(const std::shared_ptr<Model>& model, bool copyMaterials)
{
    auto* gameModel = new GameModel(model);
    if (!model)
    {
        // A model that failed to load: a placement without meshes keeps the scene running.
        LogError("GameModel::Create called without a model; the placement has no meshes");
        return gameModel;
    }
    // Decided for the whole model: one clip is enough to give every mesh bone matrices, even a
    // mesh without bones.
    bool animated = !model->GetAnimationClips().empty();
    uint32_t meshCount = model->GetMeshCount();
    gameModel->m_gameMeshes.reserve(meshCount);
    for (uint32_t i = 0; i < meshCount; ++i)
    {
        const std::shared_ptr<Material>& source = model->GetMeshEntry(i).m_material;
        // Without copyMaterials the placement shares the model's materials, so a change to one
        // shows in every placement that shares it.
        std::shared_ptr<Material> material = copyMaterials ? std::make_shared<Material>(source) : source;
        auto* mesh = new GameMesh(static_cast<int32_t>(i), material, animated);
        // Pushed in the order of the model's meshes, so position i holds mesh i.
        // UpdateBoneMatrices relies on this when it indexes the list by the scene's mesh number.
        gameModel->m_gameMeshes.push_back(mesh);
        AttachGameObject(gameModel, mesh);
    }
    return gameModel;
}

// The list holds raw pointers, so the meshes are deleted one by one before the model. Only the
// variable passed in is set to null; other copies of the pointer must not be used afterwards.
void GameModel::Delete(GameModel*& gameModel)
{
    if (gameModel == nullptr)
        return;
    for (GameMesh* mesh : gameModel->m_gameMeshes)
        delete mesh;
    gameModel->m_gameMeshes.clear();
    delete gameModel;
    gameModel = nullptr;
}

GameModel::GameModel(std::shared_ptr<Model> model) : m_model(std::move(model)) {}

GameModel::~GameModel() = default;

// An index past the end gives null.
GameMesh* GameModel::GetGameMesh(size_t index) const
{
    return index < m_gameMeshes.size() ? m_gameMeshes[index] : nullptr;
}

namespace
{
/// Calls visit(mesh, entry, clip from mesh) for each mesh the model draws, placed the way the
/// mesh shaders place it, until it returns false; false then, true when it never does.
template <typename Visit> bool ForEachDrawnMesh(const GameModel& model, const glm::mat4& clipFromWorld, Visit visit)
{
    const std::shared_ptr<Model>& source = model.m_model;
    for (GameMesh* mesh : model.m_gameMeshes)
    {
        // A mesh the model does not have is not drawn.
        if (!mesh || !source || mesh->m_meshIndex < 0 ||
            static_cast<uint32_t>(mesh->m_meshIndex) >= source->GetMeshCount())
            continue;
        const Model::MeshEntry& entry = source->GetMeshEntry(static_cast<uint32_t>(mesh->m_meshIndex));
        // From right to left: node, base, world, clip, the same chain as in
        // GameMesh::GetVertexWorldPosition.
        if (!visit(*mesh, entry, clipFromWorld * mesh->GetTransform() * source->GetBaseMatrix() * entry.m_nodeMatrix))
            return false;
    }
    return true;
}
} // namespace

// The visitor returns true for a mesh that is surely outside, so the walk finishes only when all
// of them are, and the result is negated. A mesh with bones counts as possibly visible, because
// its stored bounds do not follow the pose. A model with no drawn mesh is not in view.
bool GameModel::MayBeInView(const glm::mat4& clipFromWorld) const
{
    // Stops at the first mesh that can show.
    return !ForEachDrawnMesh(*this, clipFromWorld,
                             [](GameMesh&, const Model::MeshEntry& entry, const glm::mat4& clipFromMesh)
                             {
                                 return (entry.m_attributes & VertexData_Bones) == 0 &&
                                        ClipBox::IsOutside(clipFromMesh, entry.m_boundsMin, entry.m_boundsMax);
                             });
}

// Fails as soon as one mesh has bones or a corner at or behind the eye. The meshes before it have
// already widened the copy, so reach is replaced only when the whole walk succeeds. A model with
// no drawn mesh succeeds and leaves reach unchanged.
bool GameModel::AddToScreenReach(const glm::mat4& clipFromWorld, ClipBox::ScreenReach& reach) const
{
    ClipBox::ScreenReach widened = reach;
    const bool bounded = ForEachDrawnMesh(*this, clipFromWorld,
                                          [&](GameMesh&, const Model::MeshEntry& entry, const glm::mat4& clipFromMesh)
                                          {
                                              return (entry.m_attributes & VertexData_Bones) == 0 &&
                                                     ClipBox::AddToScreenReach(clipFromMesh, entry.m_boundsMin,
                                                                               entry.m_boundsMax, widened);
                                          });
    if (bounded)
        reach = widened;
    return bounded;
}

// Like AddToScreenReach, but a mesh with bones is measured by the bounds of its posed vertices
// instead of being refused.
bool GameModel::AddPosedToScreenReach(const glm::mat4& clipFromWorld, ClipBox::ScreenReach& reach) const
{
    ClipBox::ScreenReach widened = reach;
    const bool bounded = ForEachDrawnMesh(
        *this, clipFromWorld,
        [&](GameMesh& mesh, const Model::MeshEntry& entry, const glm::mat4& clipFromMesh)
        {
            if ((entry.m_attributes & VertexData_Bones) == 0)
                return ClipBox::AddToScreenReach(clipFromMesh, entry.m_boundsMin, entry.m_boundsMax, widened);
            // This may pose the vertices again, so the call can do real work although the method
            // is const. Without posed vertices the mesh has no known bounds, and the whole model
            // is refused.
            const SkinnedVertices* posed = mesh.UpdatePosedVertices();
            return posed != nullptr &&
                   ClipBox::AddToScreenReach(clipFromMesh, posed->GetBoundsMin(), posed->GetBoundsMax(), widened);
        });
    if (bounded)
        reach = widened;
    return bounded;
}

void GameModel::Animate(uint32_t clipId, double speed, const GameTime& gameTime)
{
    const AnimationClip* clip = m_model ? m_model->FindAnimationClip(clipId) : nullptr;
    if (clip == nullptr)
    {
        LogError("Animation clip with name [%s] not found", FourCCToString(clipId));
        return;
    }
    double length = clip->m_end - clip->m_start;
    if (!(length > 0.0))
        return; // nothing to play, and the wrap below would divide by zero
    // Counted from m_animationStart, so moving that field restarts the clip; a start that lies
    // ahead makes c negative. With m_start 0 and length 4, c = 9 gives t = 1 and c = -1 gives t =
    // 3.
    double c = (gameTime.elapsed - m_animationStart) * speed;
    // floor keeps t inside [start, end) for negative c too.
    double t = clip->m_start + (c - std::floor(c / length) * length);
    // Without an evaluator the bones keep their last pose.
    if (clip->m_evaluator == nullptr)
        return;
    clip->m_evaluator->Evaluate(t, clip->m_ticksPerSecond);
    const aiScene* scene = m_model->GetScene();
    if (scene != nullptr)
        UpdateBoneMatrices(clip->m_evaluator, scene->mRootNode, scene);
}

// Poses the model at one given time, without wrapping it and without touching m_animationStart.
// The pose holds until the next call here or to Animate; AnimateNTimesMotion uses this to leave
// the model at the clip's end.
void GameModel::SetClipTime(uint32_t clipId, double time)
{
    const AnimationClip* clip = m_model ? m_model->FindAnimationClip(clipId) : nullptr;
    if (clip == nullptr)
    {
        LogError("Animation clip with name [%s] not found", FourCCToString(clipId));
        return;
    }
    if (clip->m_evaluator == nullptr)
        return;
    clip->m_evaluator->Evaluate(time, clip->m_ticksPerSecond);
    const aiScene* scene = m_model->GetScene();
    if (scene != nullptr)
        UpdateBoneMatrices(clip->m_evaluator, scene->mRootNode, scene);
}

// Ticks divided by ticks per second give seconds: a clip from 0 to 50 at 25 ticks per second lasts
// 2. The -1 for an unknown clip is not a length, so callers that calculate with the result have to
// expect it.
double GameModel::GetClipDuration(uint32_t clipId) const
{
    const AnimationClip* clip = m_model ? m_model->FindAnimationClip(clipId) : nullptr;
    if (clip == nullptr)
    {
        LogError("Animation clip with name [%s] not found", FourCCToString(clipId));
        return -1.0;
    }
    return (clip->m_end - clip->m_start) / clip->m_ticksPerSecond;
}

// Goes through the node and its children, copying the bones of each mesh found there. The
// evaluator must already have been set to the wanted time. If several nodes use the same mesh, the
// node visited last decides its matrices.
void GameModel::UpdateBoneMatrices(SkeletalAnimator* evaluator, const aiNode* node, const aiScene* scene)
{
    if (node == nullptr || scene == nullptr)
        return;
    for (uint32_t k = 0; k < node->mNumMeshes; ++k)
    {
        // k counts within the node and m within the scene: the evaluator is asked with k, while
        // the mesh data and the game meshes are indexed with m.
        uint32_t m = node->mMeshes[k];
        if (evaluator == nullptr || m >= scene->mNumMeshes || m >= m_gameMeshes.size())
            continue;
        const aiMesh* mesh = scene->mMeshes[m];
        if (mesh->mBones == nullptr || mesh->mNumBones == 0)
            continue;
        GameMesh* gameMesh = m_gameMeshes[m];
        if (!gameMesh->HasBoneMatrices())
            continue;
        const std::vector<aiMatrix4x4>& list = evaluator->ComputeBoneMatrices(node, k);
        // A list that does not match the mesh's bones is ignored, and the mesh keeps its previous
        // matrices.
        if (list.size() != mesh->mNumBones)
            continue;
        // The shaders take 60 matrices; bones beyond that are dropped.
        size_t count = std::min<size_t>(mesh->mNumBones, GameMesh::MAX_BONE_MATRICES);
        // Of 75 bones the first 60 are copied; with 20 bones, slots 20 to 59 are not written here.
        for (size_t j = 0; j < count; ++j)
            gameMesh->m_boneMatrices[j] = ToGlm(list[j]);
    }
    for (uint32_t c = 0; c < node->mNumChildren; ++c)
        UpdateBoneMatrices(evaluator, node->mChildren[c], scene);
}

} // namespace tav
