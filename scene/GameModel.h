#pragma once

#include "engine/GameTime.h"
#include "scene/ClipBox.h"
#include "scene/GameObject.h"

#include <cstdint>
#include <memory>
#include <vector>

struct aiNode;
struct aiScene;

namespace tav
{

class GameMesh;
class Model;
class SkeletalAnimator;

/// One placed instance of a Model, made together with one GameMesh child per mesh. Skinned
/// models refresh their meshes' bone matrices from the model's animator.
class GameModel : public GameObject
{
public:
    /// Makes the instance and its meshes; with copyMaterials each mesh gets its own copy of its
    /// material, else it shares the model's.
    static GameModel* Create(const std::shared_ptr<Model>& model, bool copyMaterials);
    /// Deletes the meshes and the model and nulls the caller's pointer; null does nothing.
    static void Delete(GameModel*& gameModel);

    /// Only Create uses it.
    explicit GameModel(std::shared_ptr<Model> model);
    /// Frees the list only; the meshes are deleted by Delete.
    ~GameModel() override;

    GameObjectType GetType() const override { return GameObjectType_Model; }

    /// The mesh at index, or null past the end.
    GameMesh* GetGameMesh(size_t index) const;
    /// A copy of the mesh list (what the shaders are handed).
    std::vector<GameMesh*> GetGameMeshes() const { return m_gameMeshes; }
    const std::shared_ptr<Model>& GetModel() const { return m_model; }
    /// Whether something of the model can show through clipFromWorld (projection × view): false
    /// only when the box of every mesh it draws, placed the way the mesh shaders place it, lies
    /// outside the view. Skinned meshes, whose bones move them out of their boxes, count as in view.
    bool MayBeInView(const glm::mat4& clipFromWorld) const;
    /// Widens reach by the boxes of the meshes the model draws, placed as MayBeInView places
    /// them. False when one has bones or reaches to or behind the eye: then what the model draws
    /// has no bounds on the screen.
    bool AddToScreenReach(const glm::mat4& clipFromWorld, ClipBox::ScreenReach& reach) const;
    /// The same with each skinned mesh bounded by its current pose: its vertices posed on the CPU
    /// (GameMesh::UpdatePosedVertices, which the pre-skinned programs then draw without posing
    /// again). False also when a skinned mesh cannot be posed.
    bool AddPosedToScreenReach(const glm::mat4& clipFromWorld, ClipBox::ScreenReach& reach) const;

    /// Plays a clip in a loop, counted from m_animationStart at the given speed.
    void Animate(uint32_t clipId, double speed, const GameTime& gameTime);
    /// Poses the model at one time (seconds) of a clip.
    void SetClipTime(uint32_t clipId, double time);
    /// (end - start) / ticks per second of a clip; -1.0 with an ERROR for an unknown clip.
    double GetClipDuration(uint32_t clipId) const;
    /// Copies the evaluator's bone matrices of every mesh under node (recursively) into the
    /// meshes, at most 60 per mesh, converted to column-major.
    void UpdateBoneMatrices(SkeletalAnimator* evaluator, const aiNode* node, const aiScene* scene);

    std::shared_ptr<Model> m_model;
    std::vector<GameMesh*> m_gameMeshes;
    /// The elapsed time clip playback counts from (set by AnimateNTimesMotion and scenes).
    double m_animationStart = 0.0;
};

} // namespace tav
