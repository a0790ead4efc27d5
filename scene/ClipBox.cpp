/*
 * Tests and measures boxes in clip space. AddToScreenReach gathers the extents of one box after
 * another, CoveredPixels turns them into a pixel rectangle, and NdcOfPixel leads from pixel
 * corners back to device coordinates. SubVolume narrows a projection to such a rectangle, so that
 * IsOutside can cull against that part of the screen alone.
 */
#include "scene/ClipBox.h"

#include "scene/WarmUpFrame.h"

#include <algorithm>
#include <cmath>

namespace tav
{

bool ClipBox::IsOutside(const glm::mat4& clipFromBox, const glm::vec3& boxMin, const glm::vec3& boxMax)
{
    // A warm-up frame draws everything, so that every draw the scene can make is compiled.
    if (WarmUpFrame::Active())
        return false;
    // One bit per clip plane (-x, +x, -y, +y, -z, +z) that every corner so far lies beyond.
    unsigned beyondAll = 0x3Fu;
    // Bits 0, 1 and 2 of corner pick the maximum in x, y and z: corner 5 is (max, min, max). The
    // loop stops once no plane has all corners beyond it.
    for (int corner = 0; corner < 8 && beyondAll != 0; ++corner)
    {
        const glm::vec4 p = clipFromBox * glm::vec4(corner & 1 ? boxMax.x : boxMin.x, corner & 2 ? boxMax.y : boxMin.y,
                                                    corner & 4 ? boxMax.z : boxMin.z, 1.0f);
        unsigned beyond = 0;
        // Comparing with w instead of dividing by it keeps the test valid for corners behind the
        // eye. A corner exactly on a plane sets no bit, and neither does NaN, so a doubtful box is
        // kept.
        beyond |= p.x < -p.w ? 0x01u : 0u;
        beyond |= p.x > p.w ? 0x02u : 0u;
        beyond |= p.y < -p.w ? 0x04u : 0u;
        beyond |= p.y > p.w ? 0x08u : 0u;
        beyond |= p.z < -p.w ? 0x10u : 0u;
        beyond |= p.z > p.w ? 0x20u : 0u;
        // Corners with 0x02 and 0x0A leave 0x02, so +x still rejects the box; 0x02 and 0x08 leave
        // 0, and it is kept.
        beyondAll &= beyond;
    }
    return beyondAll != 0;
}

bool ClipBox::AddToScreenReach(const glm::mat4& clipFromBox, const glm::vec3& boxMin, const glm::vec3& boxMax,
                               ScreenReach& reach)
{
    // Widened in a copy, since a later corner may still refuse the box.
    ScreenReach widened = reach;
    for (int corner = 0; corner < 8; ++corner)
    {
        const glm::vec4 p = clipFromBox * glm::vec4(corner & 1 ? boxMax.x : boxMin.x, corner & 2 ? boxMax.y : boxMin.y,
                                                    corner & 4 ? boxMax.z : boxMin.z, 1.0f);
        // Also refuses NaN.
        if (!(p.w > 0.0f))
            return false;
        const glm::vec2 ndc = glm::vec2(p) / p.w;
        widened.ndcMin = glm::min(widened.ndcMin, ndc);
        widened.ndcMax = glm::max(widened.ndcMax, ndc);
    }
    reach = widened;
    return true;
}

ClipBox::PixelRect ClipBox::PixelRect::United(const PixelRect& other) const
{
    // Without these two tests the zeros of a default rectangle would pull the minimum corner to
    // (0, 0).
    if (other.IsEmpty())
        return *this;
    if (IsEmpty())
        return other;
    return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
}

ClipBox::PixelRect ClipBox::CoveredPixels(const ScreenReach& reach, int width, int height)
{
    // An untouched reach has its minimum above its maximum and ends here; the negated form catches
    // NaN as well.
    if (!(reach.ndcMin.x <= reach.ndcMax.x) || !(reach.ndcMin.y <= reach.ndcMax.y))
        return {};
    const auto toPixel = [](float ndc, int size, bool up)
    {
        // Clamped before the cast, so that huge coordinates cannot overflow the int. With size
        // 800, ndc 0 is pixel 400: 399 as a lower edge, 401 as an upper one.
        const float pixel = (glm::clamp(ndc, -1.0f, 1.0f) * 0.5f + 0.5f) * static_cast<float>(size);
        const int rounded = up ? static_cast<int>(std::ceil(pixel)) + 1 : static_cast<int>(std::floor(pixel)) - 1;
        return glm::clamp(rounded, 0, size);
    };
    return {toPixel(reach.ndcMin.x, width, false), toPixel(reach.ndcMin.y, height, false),
            toPixel(reach.ndcMax.x, width, true), toPixel(reach.ndcMax.y, height, true)};
}

glm::vec2 ClipBox::NdcOfPixel(int x, int y, int width, int height)
{
    return glm::vec2(2.0f * static_cast<float>(x) / static_cast<float>(width) - 1.0f,
                     2.0f * static_cast<float>(y) / static_cast<float>(height) - 1.0f);
}

glm::mat4 ClipBox::SubVolume(const glm::mat4& clipFromWorld, const glm::vec2& ndcMin, const glm::vec2& ndcMax)
{
    // GLM indexes columns, so the transpose makes the x, y and w rows reachable. For a rectangle
    // from 0 to 1 in x, the new row is 2x - w, which is -w at x = 0 and w at x = w. The smallest
    // span of 1e-6 prevents a division by zero.
    const glm::mat4 rows = glm::transpose(clipFromWorld);
    glm::mat4 sub = rows;
    const glm::vec2 span = glm::max(ndcMax - ndcMin, glm::vec2(1.0e-6f));
    // x' = (2 x - (max + min) w) / (max - min): -w and w at the rectangle's edges.
    for (int axis = 0; axis < 2; ++axis)
        sub[axis] = (2.0f * rows[axis] - (ndcMax[axis] + ndcMin[axis]) * rows[3]) / span[axis];
    return glm::transpose(sub);
}

} // namespace tav
