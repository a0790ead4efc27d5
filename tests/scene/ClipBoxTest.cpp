/*
 * Checks the box arithmetic that decides whether a box can be seen through a clip matrix and which
 * pixels it covers. Boxes widen a ScreenReach in normalized device coordinates, CoveredPixels
 * turns that into a pixel rectangle, and NdcOfPixel goes back the other way. SubVolume narrows a
 * clip matrix to a screen rectangle, so that IsOutside can then test against that part alone. The
 * expected values follow by hand from simple views at the origin.
 */
#include "scene/ClipBox.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace tav
{
namespace
{

// Shared by the full view and the sub-volume tests; outside is the answer expected from IsOutside.
struct Case
{
    glm::vec3 min;
    glm::vec3 max;
    bool outside;
    const char* what;
};

// A camera at the origin looking down -z, 60 degrees wide and tall, near 1, far 100.
TEST(ClipBoxTest, BoxesOutsideOnePlaneAreOutside)
{
    const glm::mat4 clip = glm::perspective(glm::radians(60.0f), 1.0f, 1.0f, 100.0f);
    // The half width of the view is depth times tan 30, about 5.8 at depth 10. Corners out of view
    // do not settle it: the box from x -100 to 100 has every corner beyond a side plane, but not
    // the same one, and crosses the view. The wide box behind the eye straddles the side planes
    // too, so only the near plane rejects it.
    const Case cases[] = {
        {{-1, -1, -11}, {1, 1, -9}, false, "ahead"},
        {{-1, -1, 9}, {1, 1, 11}, true, "behind the eye"},
        {{20, -1, -11}, {22, 1, -9}, true, "right of the view"},
        {{-22, -1, -11}, {-20, 1, -9}, true, "left of the view"},
        {{-1, 20, -11}, {1, 22, -9}, true, "above"},
        {{-1, -1, -300}, {1, 1, -200}, true, "beyond the far plane"},
        {{-1, -1, -0.5f}, {1, 1, -0.2f}, true, "between the eye and the near plane"},
        {{5, -1, -11}, {30, 1, -9}, false, "reaching into the view from the right"},
        {{-50, -50, -50}, {50, 50, 50}, false, "around the eye"},
        {{-100, -1, -2}, {100, 1, -1.5f}, false, "across the whole view"},
        {{-30, -1, 5}, {30, 1, 6}, true, "behind the eye, however wide"},
        {{-40, -40, -11}, {-20, 40, -9}, true, "left of the view, however tall"},
        {{-30, 5, -11}, {-5, 40, -9}, false, "over the view's upper left corner"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipBox::IsOutside(clip, c.min, c.max), c.outside) << c.what;
}

TEST(ClipBoxTest, TheBoxIsMovedByTheMatrix)
{
    const glm::mat4 clip = glm::perspective(glm::radians(60.0f), 1.0f, 1.0f, 100.0f);
    const glm::vec3 min(-0.5f), max(0.5f);
    EXPECT_TRUE(ClipBox::IsOutside(clip, min, max)) << "around the eye, all of it nearer than the near plane";
    EXPECT_FALSE(ClipBox::IsOutside(clip * glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -10)), min, max));
    EXPECT_TRUE(ClipBox::IsOutside(clip * glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 10)), min, max));
    // An orthographic projection, as the sun's shadow camera has.
    const glm::mat4 ortho = glm::ortho(-5.0f, 5.0f, -5.0f, 5.0f, 0.0f, 50.0f);
    // The view ends at x and y 5: a box from 4 to 6 crosses that edge, while one starting at 5.5
    // has cleared it.
    EXPECT_FALSE(ClipBox::IsOutside(ortho, glm::vec3(4, 4, -10), glm::vec3(6, 6, -9)));
    EXPECT_TRUE(ClipBox::IsOutside(ortho, glm::vec3(5.5f, 0, -10), glm::vec3(6, 1, -9)));
}

TEST(ClipBoxTest, ScreenReachIsTheCornersExtentAndHasNoneForABoxReachingBehindTheEye)
{
    // 90 degrees: at depth d the view reaches d to each side.
    const glm::mat4 clip = glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f);
    ClipBox::ScreenReach reach;
    ASSERT_TRUE(ClipBox::AddToScreenReach(clip, glm::vec3(1, -1, -10), glm::vec3(2, 3, -5), reach));
    EXPECT_NEAR(reach.ndcMin.x, 0.1f, 1e-5f); // x 1 at depth 10
    EXPECT_NEAR(reach.ndcMax.x, 0.4f, 1e-5f); // x 2 at depth 5
    // Both y ends come from the near face at depth 5: -1 / 5 and 3 / 5. The far face would give
    // only -0.1 and 0.3.
    EXPECT_NEAR(reach.ndcMin.y, -0.2f, 1e-5f);
    EXPECT_NEAR(reach.ndcMax.y, 0.6f, 1e-5f);
    // A second box widens it.
    ASSERT_TRUE(ClipBox::AddToScreenReach(clip, glm::vec3(-5, 0, -10), glm::vec3(-4, 1, -10), reach));
    // -5 at depth 10. The new box's right end, -0.4, leaves the earlier maximum in place.
    EXPECT_NEAR(reach.ndcMin.x, -0.5f, 1e-5f);
    EXPECT_NEAR(reach.ndcMax.x, 0.4f, 1e-5f);

    const ClipBox::ScreenReach before = reach;
    // The box runs to z 0.5, past the eye, and corners there have no place on the screen. The call
    // must refuse without having widened the reach halfway.
    EXPECT_FALSE(ClipBox::AddToScreenReach(clip, glm::vec3(-1, -1, -5), glm::vec3(1, 1, 0.5f), reach));
    EXPECT_EQ(reach.ndcMin, before.ndcMin);
    EXPECT_EQ(reach.ndcMax, before.ndcMax);
}

TEST(ClipBoxTest, ASubVolumeKeepsWhatLandsInItsRectangleAtTheViewsDepths)
{
    const glm::mat4 clip = glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f);
    // The upper right quarter of the view.
    const glm::mat4 sub = ClipBox::SubVolume(clip, glm::vec2(0.0f), glm::vec2(1.0f));
    // At depth 10 the quarter spans 0 to 10 in x and y. The last three boxes lie outside the full
    // view as well: narrowing must keep its outer edge and both depth planes.
    const Case cases[] = {
        {{1, 1, -11}, {2, 2, -9}, false, "in the quarter"},
        {{-3, 1, -11}, {-2, 2, -9}, true, "in the upper left quarter"},
        {{1, -3, -11}, {2, -2, -9}, true, "in the lower right quarter"},
        {{-3, -3, -11}, {0.5f, 0.5f, -9}, false, "reaching into the quarter from the lower left"},
        {{12, 1, -11}, {13, 2, -9}, true, "right of the view"},
        {{1, 1, -300}, {2, 2, -200}, true, "beyond the far plane"},
        {{1, 1, -0.5f}, {2, 2, -0.2f}, true, "nearer than the near plane"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClipBox::IsOutside(sub, c.min, c.max), c.outside) << c.what;
}

// Pixels of a 100 x 50 target: the covered ones with one more on each side, kept to the target.
TEST(ClipBoxTest, CoveredPixelsWidenTheReachByAPixelAndStayOnTheTarget)
{
    struct PixelCase
    {
        glm::vec2 ndcMin;
        glm::vec2 ndcMax;
        ClipBox::PixelRect pixels;
        const char* what;
    };
    // NDC -0.5 to 0.5 is 25 to 75 across 100 pixels, widened to 24 and 76. Down 50 it is 12.5 to
    // 37.5, rounded outwards to 12 and 38, then widened to 11 and 39. A reach right of the target
    // still gives its last column, 99 to 100.
    const PixelCase cases[] = {
        {{-0.5f, -0.5f}, {0.5f, 0.5f}, {24, 11, 76, 39}, "the middle half"},
        {{-0.51f, 0.0f}, {-0.49f, 0.02f}, {23, 24, 27, 27}, "a sliver across a pixel edge"},
        {{-3.0f, -2.0f}, {3.0f, 2.0f}, {0, 0, 100, 50}, "past every edge"},
        {{1.5f, 0.0f}, {2.0f, 0.5f}, {99, 24, 100, 39}, "wholly right of the target"},
        {{1.0e30f, 1.0e30f}, {-1.0e30f, -1.0e30f}, {0, 0, 0, 0}, "no box at all"},
    };
    for (const PixelCase& c : cases)
    {
        ClipBox::ScreenReach reach;
        reach.ndcMin = c.ndcMin;
        reach.ndcMax = c.ndcMax;
        EXPECT_TRUE(ClipBox::CoveredPixels(reach, 100, 50) == c.pixels) << c.what;
    }
    // A fresh reach holds no box and must come out empty, not as a stray pixel.
    EXPECT_TRUE(ClipBox::CoveredPixels(ClipBox::ScreenReach(), 100, 50).IsEmpty());
    // Pixel 25 of 100 is a quarter across, hence -0.5; row 50 of 50 is +1, so y is not flipped.
    EXPECT_EQ(ClipBox::NdcOfPixel(25, 50, 100, 50), glm::vec2(-0.5f, 1.0f));
}

TEST(ClipBoxTest, UnitedRectanglesHoldBothAndAnEmptyOneAddsNothing)
{
    const ClipBox::PixelRect a{10, 20, 30, 40};
    const ClipBox::PixelRect b{25, 5, 60, 22};
    EXPECT_TRUE(a.United(b) == (ClipBox::PixelRect{10, 5, 60, 40}));
    EXPECT_TRUE(b.United(a) == a.United(b));
    // The empty rectangle is all zeros, so plain minimums would drag the corner to (0, 0).
    EXPECT_TRUE(a.United(ClipBox::PixelRect{}) == a);
    EXPECT_TRUE(ClipBox::PixelRect{}.United(b) == b);
    // No width is enough to be empty, whatever the height, as the right and bottom ends are
    // exclusive.
    EXPECT_TRUE((ClipBox::PixelRect{5, 5, 5, 9}).IsEmpty());
    EXPECT_EQ(a.GetWidth(), 20);
    EXPECT_EQ(a.GetHeight(), 20);
}

} // namespace
} // namespace tav
