#pragma once

#include "assets/AnimatorNode.h"

#include <assimp/matrix4x4.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct aiScene;
struct aiNode;
struct aiBone;
struct aiAnimation;

namespace tav
{

/// Evaluates one animation of an imported scene: samples every channel's keys at a time,
/// propagates the node transforms and answers a mesh's bone matrices. Every matrix it answers
/// is in the importer's row-major convention (the scene side transposes for the shaders).
class SkeletalAnimator
{
public:
    /// Records every bone's node by name and selects the animation.
    SkeletalAnimator(const aiScene* scene, uint32_t animationIndex);
    ~SkeletalAnimator();
    SkeletalAnimator(const SkeletalAnimator&) = delete;
    SkeletalAnimator& operator=(const SkeletalAnimator&) = delete;

    /// Rebuilds the node tree for another animation (an index out of range selects 0).
    void SelectAnimation(uint32_t animationIndex);

    /// Samples the current animation at time × rate ticks (rate 0 counts as 20), wrapped into
    /// the duration, and updates every node's local and global transform.
    void Evaluate(double time, double ticksPerSecond);

    /// The bone matrices of the mesh at a slot of a node's mesh list: the node's inverse global
    /// transform × the bone node's global transform × the bone's offset matrix. An invalid slot
    /// answers the list of the previous request turned into identities. Valid until the next
    /// evaluation or bone-matrix request.
    const std::vector<aiMatrix4x4>& ComputeBoneMatrices(const aiNode* node, uint32_t slot);

    /// The node's global transform, or the identity for a node not in the tree.
    const aiMatrix4x4& FindGlobalTransform(const aiNode* node) const;

    uint32_t GetCurrentIndex() const { return m_currentIndex; }
    const aiAnimation* GetCurrentAnimation() const { return m_currentAnimation; }
    /// One local transform per channel after an evaluation (or bone matrices after a request).
    const std::vector<aiMatrix4x4>& GetTransforms() const { return m_matrices; }
    double GetLastTime() const { return m_lastTime; }
    const AnimatorNode* GetRoot() const { return m_root.get(); }
    /// The node that a bone of one of the scene's meshes is bound to by name, or null.
    const aiNode* GetBoneNode(const aiBone* bone) const;

private:
    std::unique_ptr<AnimatorNode> BuildNodeTree(const aiNode* sceneNode, AnimatorNode* parent);
    void Propagate(AnimatorNode* node);
    static aiMatrix4x4 ComputeGlobal(const AnimatorNode* node);

    std::map<const aiNode*, AnimatorNode*> m_nodeMap;
    std::map<const aiBone*, const aiNode*> m_boneNodes;
    double m_lastTime = 0.0;
    /// Last position, rotation and scaling key index of each channel.
    std::vector<std::array<uint32_t, 3>> m_keyCache;
    std::vector<aiMatrix4x4> m_matrices;
    aiMatrix4x4 m_identity;
    const aiScene* m_scene = nullptr;
    std::unique_ptr<AnimatorNode> m_root;
    uint32_t m_currentIndex = UINT32_MAX;
    const aiAnimation* m_currentAnimation = nullptr;
};

} // namespace tav
