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

    /// A rectangle of a target's pixels, columns [x0, x1) and rows [y0, y1) from the bottom left.
    struct PixelRect
    {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;

        int GetWidth() const { return x1 - x0; }
        int GetHeight() const { return y1 - y0; }
        bool IsEmpty() const { return x1 <= x0 || y1 <= y0; }
        /// The smallest rectangle holding both (an empty one adds nothing).
        PixelRect United(const PixelRect& other) const;
        bool operator==(const PixelRect& other) const
        {
            return x0 == other.x0 && y0 == other.y0 && x1 == other.x1 && y1 == other.y1;
        }
    };

    /// The pixels of a width x height target that reach covers, with one more on each side for
    /// the rounding of edges, clamped to the target. Empty for a reach that holds no box.
    static PixelRect CoveredPixels(const ScreenReach& reach, int width, int height);
    /// The normalised device coordinates of the pixel corner (x, y) of a width x height target.
    static glm::vec2 NdcOfPixel(int x, int y, int width, int height);

    /// A matrix for IsOutside whose clip volume is the part of clipFromWorld's that lands inside
    /// the normalised device rectangle [ndcMin, ndcMax], at the depths clipFromWorld's has.
    static glm::mat4 SubVolume(const glm::mat4& clipFromWorld, const glm::vec2& ndcMin, const glm::vec2& ndcMax);
};

} // namespace tav
