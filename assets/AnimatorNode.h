#pragma once

#include <assimp/matrix4x4.h>

#include <memory>
#include <string>
#include <vector>

namespace tav
{

/// One node of a SkeletalAnimator's copy of the imported node tree. Matrices are in the
/// importer's row-major convention. Destroying a node destroys its children.
class AnimatorNode
{
public:
    explicit AnimatorNode(const std::string& name) : m_name(name) {}

    std::string m_name;
    AnimatorNode* m_parent = nullptr;
    std::vector<std::unique_ptr<AnimatorNode>> m_children;
    aiMatrix4x4 m_local;
    aiMatrix4x4 m_global;
    /// Index of the channel that drives this node, -1 for none.
    int32_t m_channel = -1;
};

} // namespace tav
