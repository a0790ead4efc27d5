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
};

} // namespace tav
