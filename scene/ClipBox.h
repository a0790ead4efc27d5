#pragma once

#include <glm/glm.hpp>

namespace tav
{

/// Whether anything of a box can be drawn through a projection.
class ClipBox
{
public:
    /// True when all eight corners of the box [boxMin, boxMax] (in the space clipFromBox maps to
    /// clip space) lie beyond one and the same plane of the clip volume: then no part of the box
    /// can reach the screen. A box that straddles planes, or surrounds the eye, is not outside.
    static bool IsOutside(const glm::mat4& clipFromBox, const glm::vec3& boxMin, const glm::vec3& boxMax);

    /// Where boxes land on the screen: the normalised device x and y extents of their corners.
    struct ScreenReach
    {
        glm::vec2 ndcMin{1.0e30f};
        glm::vec2 ndcMax{-1.0e30f};
    };

    /// Widens reach by the box [boxMin, boxMax]. False, with reach as it was, when a corner lies
    /// at or behind the eye (clip w <= 0): such a box has no bounds on the screen.
    static bool AddToScreenReach(const glm::mat4& clipFromBox, const glm::vec3& boxMin, const glm::vec3& boxMax,
                                 ScreenReach& reach);

    /// A matrix for IsOutside whose clip volume is the part of clipFromWorld's that lands inside
    /// the normalised device rectangle [ndcMin, ndcMax], at the depths clipFromWorld's has.
    static glm::mat4 SubVolume(const glm::mat4& clipFromWorld, const glm::vec2& ndcMin, const glm::vec2& ndcMax);
};

} // namespace tav
