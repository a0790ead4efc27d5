/*
 * Turns keyframes into node transforms and then into skinning matrices for a mesh. Selecting an
 * animation builds a tree that mirrors the scene's nodes, linked to channels by name and holding
 * the scene's own transforms until the first evaluation. Evaluating samples each channel into a
 * local matrix, then walks the tree from the root to refresh the globals, which bone-matrix
 * requests read. Both operations write their results to the same matrix list, so each replaces
 * what the other left there. The scene is held by raw pointer and must outlive the animator.
 */
#include "assets/SkeletalAnimator.h"

#include <assimp/scene.h>

#include <cmath>
#include <string>

namespace tav
{

namespace
{

// Used when an evaluation is asked for with a rate of 0.
constexpr double FALLBACK_TICKS_PER_SECOND = 20.0;

// Lengths are compared first, so a name that is only a prefix of the other does not match.
bool SameName(const aiString& a, const std::string& b)
{
    return a.length == b.size() && b.compare(0, b.size(), a.data, a.length) == 0;
}

// Start at the cached key while time moves forward, else from the first key, and advance to
// the last key that is not later than t.
template <typename Key> uint32_t FindKey(const Key* keys, uint32_t count, uint32_t cached, bool forward, double t)
{
    // The cached index is used only while it lies inside this key list; otherwise the scan starts
    // at 0.
    uint32_t k = (forward && cached < count) ? cached : 0;
    // With keys at 0, 10 and 20, t = 10 gives index 1, because a key at exactly t counts as
    // reached. The scan stops at the last key, so k + 1 is never read past the end.
    while (k + 1 < count && keys[k + 1].mTime <= t)
        ++k;
    return k;
}

// Index of the key after k (wrapping) and the interpolation factor towards it; 0 when the two
// keys are at the same time.
template <typename Key>
float InterpolationFactor(const Key* keys, uint32_t count, uint32_t k, double t, double duration, uint32_t& next)
{
    // With a single key, next equals k, the span is 0 and the factor comes out as 0.
    next = (k + 1) % count;
    double span = keys[next].mTime - keys[k].mTime;
    // From the last key the segment runs over the loop point to the first. With duration 100, a
    // last key at 90 and a first at 0, the span is -90 + 100 = 10, so t = 95 gives a factor of
    // 0.5.
    if (span < 0.0)
        span += duration;
    if (span > 0.0)
        return static_cast<float>((t - keys[k].mTime) / span);
    return 0.0f;
}

} // namespace

SkeletalAnimator::SkeletalAnimator(const aiScene* scene, uint32_t animationIndex) : m_scene(scene)
{
    if (m_scene && m_scene->mRootNode)
    {
        for (uint32_t m = 0; m < m_scene->mNumMeshes; ++m)
        {
            const aiMesh* mesh = m_scene->mMeshes[m];
            for (uint32_t b = 0; b < mesh->mNumBones; ++b)
            {
                const aiBone* bone = mesh->mBones[b];
                // Stores null when no node bears the bone's name; ComputeBoneMatrices then uses
                // the identity as that bone's global transform.
                m_boneNodes[bone] = m_scene->mRootNode->FindNode(bone->mName);
            }
        }
    }
    SelectAnimation(animationIndex);
}

SkeletalAnimator::~SkeletalAnimator() = default;

const aiNode* SkeletalAnimator::GetBoneNode(const aiBone* bone) const
{
    auto it = m_boneNodes.find(bone);
    return it == m_boneNodes.end() ? nullptr : it->second;
}

void SkeletalAnimator::SelectAnimation(uint32_t animationIndex)
{
    // The comparison uses the index as requested, before the fallback to 0 below. An out-of-range
    // request therefore rebuilds the tree even when animation 0 is already current.
    if (animationIndex == m_currentIndex)
        return;

    // The node map holds raw pointers into this tree, so the two are dropped and rebuilt together.
    m_root.reset();
    m_keyCache.clear();
    m_nodeMap.clear();

    const uint32_t count = m_scene ? m_scene->mNumAnimations : 0;
    if (animationIndex >= count)
        animationIndex = 0;
    m_currentIndex = animationIndex;
    // A scene without animations keeps a tree without channels.
    m_currentAnimation = count > 0 ? m_scene->mAnimations[animationIndex] : nullptr;

    // Must follow the choice of m_currentAnimation, because building the tree looks up each node's
    // channel in it.
    if (m_scene && m_scene->mRootNode)
        m_root = BuildNodeTree(m_scene->mRootNode, nullptr);

    // Indices of the previous animation mean nothing here. m_lastTime is kept, so the next
    // evaluation may count as forward, and zeroed entries make it scan from the first key anyway.
    if (m_currentAnimation)
        m_keyCache.assign(m_currentAnimation->mNumChannels, {0u, 0u, 0u});
}

aiMatrix4x4 SkeletalAnimator::ComputeGlobal(const AnimatorNode* node)
{
    // Row-major importer matrices with column vectors: parent × child, root first.
    return node->m_parent ? node->m_parent->m_global * node->m_local : node->m_local;
}

// Builds a node before its children, since a child's global transform is computed from its
// parent's. The parent owns the children; the back pointer and the map entry only refer to them.
std::unique_ptr<AnimatorNode> SkeletalAnimator::BuildNodeTree(const aiNode* sceneNode, AnimatorNode* parent)
{
    auto node = std::make_unique<AnimatorNode>(std::string(sceneNode->mName.data, sceneNode->mName.length));
    node->m_parent = parent;
    m_nodeMap[sceneNode] = node.get();
    node->m_local = sceneNode->mTransformation;
    node->m_global = ComputeGlobal(node.get());

    if (m_currentAnimation)
    {
        // The first channel with the node's name wins; later ones of the same name are still
        // sampled but drive no node.
        for (uint32_t c = 0; c < m_currentAnimation->mNumChannels; ++c)
        {
            if (SameName(m_currentAnimation->mChannels[c]->mNodeName, node->m_name))
            {
                node->m_channel = static_cast<int32_t>(c);
                break;
            }
        }
    }

    node->m_children.reserve(sceneNode->mNumChildren);
    for (uint32_t c = 0; c < sceneNode->mNumChildren; ++c)
        node->m_children.push_back(BuildNodeTree(sceneNode->mChildren[c], node.get()));
    return node;
}

void SkeletalAnimator::Evaluate(double time, double ticksPerSecond)
{
    // Written as a negated comparison so that a NaN duration is rejected along with zero and
    // negative ones. The pose and the last time then stay as they were.
    if (!m_currentAnimation || !(m_currentAnimation->mDuration > 0.0))
        return;

    const double duration = m_currentAnimation->mDuration;
    const double rate = ticksPerSecond != 0.0 ? ticksPerSecond : FALLBACK_TICKS_PER_SECOND;
    // For example, time 3 at rate 25 is 75 ticks, which a duration of 60 wraps to 15.
    const double t = std::fmod(time * rate, duration);
    // When playback loops, say from tick 55 to 15, this turns false and the key searches restart
    // from the first key, since FindKey can only move ahead.
    const bool forward = m_lastTime <= t;

    const uint32_t channelCount = m_currentAnimation->mNumChannels;
    // A bone-matrix request may have left the list sized to a mesh's bone count, so it is brought
    // back to one entry per channel.
    m_matrices.resize(channelCount);
    if (m_keyCache.size() != channelCount)
        m_keyCache.assign(channelCount, {0u, 0u, 0u});

    for (uint32_t j = 0; j < channelCount; ++j)
    {
        const aiNodeAnim* channel = m_currentAnimation->mChannels[j];
        std::array<uint32_t, 3>& cache = m_keyCache[j];

        // A channel replaces the node's whole local transform, so a track without keys yields its
        // neutral value here (no translation, rotation or scaling), not the node's original one.
        aiVector3D position(0.0f, 0.0f, 0.0f);
        if (channel->mNumPositionKeys > 0)
        {
            const aiVectorKey* keys = channel->mPositionKeys;
            const uint32_t k = FindKey(keys, channel->mNumPositionKeys, cache[0], forward, t);
            cache[0] = k;
            uint32_t next = 0;
            const float factor = InterpolationFactor(keys, channel->mNumPositionKeys, k, t, duration, next);
            position = keys[k].mValue;
            if (factor != 0.0f)
                position = keys[k].mValue + (keys[next].mValue - keys[k].mValue) * factor;
        }

        aiQuaternion rotation(1.0f, 0.0f, 0.0f, 0.0f);
        if (channel->mNumRotationKeys > 0)
        {
            const aiQuatKey* keys = channel->mRotationKeys;
            const uint32_t k = FindKey(keys, channel->mNumRotationKeys, cache[1], forward, t);
            cache[1] = k;
            uint32_t next = 0;
            const float factor = InterpolationFactor(keys, channel->mNumRotationKeys, k, t, duration, next);
            rotation = keys[k].mValue;
            // Spherical interpolation keeps the result a rotation, which blending the components
            // one by one would not.
            if (factor != 0.0f)
                aiQuaternion::Interpolate(rotation, keys[k].mValue, keys[next].mValue, factor);
        }

        aiVector3D scaling(1.0f, 1.0f, 1.0f);
        if (channel->mNumScalingKeys > 0)
        {
            // Scaling is not interpolated: the value of the last key reached holds until the next
            // one.
            const uint32_t k = FindKey(channel->mScalingKeys, channel->mNumScalingKeys, cache[2], forward, t);
            cache[2] = k;
            scaling = channel->mScalingKeys[k].mValue;
        }

        // Rotation with its columns scaled, translation in the fourth column.
        const aiMatrix3x3 r = rotation.GetMatrix();
        const float sx = scaling.x, sy = scaling.y, sz = scaling.z;
        // This equals translation × rotation × scaling, so a point is scaled first and moved last.
        m_matrices[j] = aiMatrix4x4(r.a1 * sx, r.a2 * sy, r.a3 * sz, position.x, //
                                    r.b1 * sx, r.b2 * sy, r.b3 * sz, position.y, //
                                    r.c1 * sx, r.c2 * sy, r.c3 * sz, position.z, //
                                    0.0f, 0.0f, 0.0f, 1.0f);
    }

    m_lastTime = t;
    if (m_root)
        Propagate(m_root.get());
}

// Updates a node before its children, as each global transform builds on the parent's. A node
// without a channel keeps its local transform but still gets a new global one, so it follows an
// animated ancestor.
void SkeletalAnimator::Propagate(AnimatorNode* node)
{
    if (node->m_channel >= 0)
    {
        // A channel without a sampled matrix leaves the node and its subtree as they were.
        if (static_cast<size_t>(node->m_channel) >= m_matrices.size())
            return;
        node->m_local = m_matrices[static_cast<size_t>(node->m_channel)];
    }
    node->m_global = ComputeGlobal(node);
    for (auto& child : node->m_children)
        Propagate(child.get());
}

const std::vector<aiMatrix4x4>& SkeletalAnimator::ComputeBoneMatrices(const aiNode* node, uint32_t slot)
{
    // Done before the checks so that the early return hands back identities, in whatever number
    // the list held.
    for (aiMatrix4x4& m : m_matrices)
        m = aiMatrix4x4();

    // An invalid slot answers identities, never the channel matrices of the last evaluation.
    if (!m_scene || !node || slot >= node->mNumMeshes || node->mMeshes[slot] >= m_scene->mNumMeshes)
        return m_matrices;

    const aiMesh* mesh = m_scene->mMeshes[node->mMeshes[slot]];
    m_matrices.resize(mesh->mNumBones);

    // Copied because Inverse() works in place and would otherwise alter the transform stored in
    // the tree.
    aiMatrix4x4 inverse = FindGlobalTransform(node);
    inverse.Inverse();
    for (uint32_t b = 0; b < mesh->mNumBones; ++b)
    {
        const aiBone* bone = mesh->mBones[b];
        const aiNode* boneNode = GetBoneNode(bone);
        const aiMatrix4x4& global = boneNode ? FindGlobalTransform(boneNode) : m_identity;
        // Read from right to left: the offset matrix takes a vertex from mesh space to bone space,
        // the bone's global transform poses it in the scene, and the inverse brings it back into
        // the mesh node's space.
        m_matrices[b] = inverse * global * bone->mOffsetMatrix;
    }
    return m_matrices;
}

const aiMatrix4x4& SkeletalAnimator::FindGlobalTransform(const aiNode* node) const
{
    auto it = m_nodeMap.find(node);
    // The map is keyed by address, so a node from another scene gets the identity even if its name
    // matches.
    return it == m_nodeMap.end() ? m_identity : it->second->m_global;
}

} // namespace tav
