/*
 * Checks a view that places a texture in a rectangle of the window, given as fractions from 0 to
 * 1. PlacementMatrix turns the four edges into a matrix for a quad spanning x 0 to 1 and y -1 to
 * 0, and Create builds the view with its settings. A rectangle without area yields an all-zero
 * matrix and a view that is still created but draws nothing, which Create reports with one
 * warning.
 */
#include "effects/DebugTextureComponent.h"
#include "engine/LogCapture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace tav
{
namespace
{

TEST(DebugTextureComponentTest, PlacementMapsTheQuarterQuadOntoTheRectangle)
{
    struct Case
    {
        float x0, x1, y0, y1;
    };
    const Case cases[] = {
        {0.35f, 0.65f, 0.0f, 0.3f}, {0.0f, 1.0f, 0.0f, 1.0f}, {0.5f, 1.0f, 0.5f, 1.0f}, {0.1f, 0.2f, 0.7f, 0.95f}};
    for (const Case& c : cases)
    {
        // A fraction f maps to 2f - 1 in NDC, so an edge at 0.35 lands at -0.3 and one at 0.65 at
        // 0.3.
        glm::mat4 m = DebugTextureComponent::PlacementMatrix(c.x0, c.x1, c.y0, c.y1);
        // Quad corners (0, -1) and (1, 0) land on the rectangle's corners in NDC.
        glm::vec4 lowerLeft = m * glm::vec4(0.0f, -1.0f, 0.0f, 1.0f);
        glm::vec4 upperRight = m * glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
        EXPECT_NEAR(lowerLeft.x, 2.0f * c.x0 - 1.0f, 1e-5f);
        EXPECT_NEAR(lowerLeft.y, 2.0f * c.y0 - 1.0f, 1e-5f);
        EXPECT_NEAR(upperRight.x, 2.0f * c.x1 - 1.0f, 1e-5f);
        EXPECT_NEAR(upperRight.y, 2.0f * c.y1 - 1.0f, 1e-5f);
        // The depth scale and offset are the same for each rectangle; only x and y depend on the
        // edges.
        EXPECT_NEAR(m[2][2], -0.04f, 1e-6f);
        EXPECT_NEAR(m[3][2], -0.6f, 1e-6f);
    }
}

TEST(DebugTextureComponentTest, EditorRectangleHasTheKnownMatrix)
{
    // glm indexes columns first, so m[3] holds the translation. The width gives 2 * (0.65 - 0.35)
    // = 0.6 and x starts at -0.3; the quad's top edge is y = 0, so the y offset is the upper edge,
    // 2 * 0.3 - 1 = -0.4.
    glm::mat4 m = DebugTextureComponent::PlacementMatrix(0.35f, 0.65f, 0.0f, 0.3f);
    EXPECT_NEAR(m[0][0], 0.6f, 1e-5f);
    EXPECT_NEAR(m[1][1], 0.6f, 1e-5f);
    EXPECT_NEAR(m[2][2], -0.04f, 1e-6f);
    EXPECT_NEAR(m[3][0], -0.3f, 1e-5f);
    EXPECT_NEAR(m[3][1], -0.4f, 1e-5f);
    EXPECT_NEAR(m[3][2], -0.6f, 1e-5f);
    EXPECT_FLOAT_EQ(m[3][3], 1.0f);
}

TEST(DebugTextureComponentTest, CreateKeepsItsSettingsAndStartsEnabled)
{
    // The unique_ptr takes ownership of the view that Create returns.
    std::unique_ptr<DebugTextureComponent> view(
        DebugTextureComponent::Create(7, nullptr, 4, 0, 0.35f, 0.65f, 0.0f, 0.3f));
    EXPECT_TRUE(view->m_enabled);
    EXPECT_EQ(view->GetTexture(), 7u);
    EXPECT_EQ(view->GetColorChannel(), 4);
    EXPECT_EQ(view->GetCube(), 0);
    EXPECT_STREQ(view->GetName(), "DebugTextureComponent");
    view->SetTexture(0);
    EXPECT_EQ(view->GetTexture(), 0u);
}

TEST(DebugTextureComponentTest, EmptyRectangleGivesAViewThatDrawsNothingWithAWarning)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        float x0, x1, y0, y1;
    };
    // Comparisons with NaN are false, so the NaN row fails an area test written only as a check
    // for equal edges.
    const Case cases[] = {{"no width", 0.4f, 0.4f, 0.0f, 0.3f},
                          {"no height", 0.35f, 0.65f, 0.2f, 0.2f},
                          {"a point", 0.0f, 0.0f, 0.0f, 0.0f},
                          {"NaN corner", nan, 0.65f, 0.0f, 0.3f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(DebugTextureComponent::HasArea(c.x0, c.x1, c.y0, c.y1));
        const glm::mat4 m = DebugTextureComponent::PlacementMatrix(c.x0, c.x1, c.y0, c.y1);
        // Even m[3][3] is zero, so each corner of the quad collapses to the same point and covers
        // no pixels.
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row)
                EXPECT_EQ(m[column][row], 0.0f) << column << ", " << row;

        // The capture begins after the static calls above, so the single line counted below cannot
        // come from them.
        LogCapture log;
        std::unique_ptr<DebugTextureComponent> view(
            DebugTextureComponent::Create(7, nullptr, 4, 0, c.x0, c.x1, c.y0, c.y1));
        ASSERT_TRUE(view);
        EXPECT_FALSE(view->HasArea());
        ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
        EXPECT_NE(log.Lines()[0].find("WARNING: DebugTextureComponent - the rectangle"), std::string::npos)
            << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find("is empty, the view draws nothing"), std::string::npos) << log.Lines()[0];
    }

    // A rectangle given right to left still has an area.
    LogCapture log;
    std::unique_ptr<DebugTextureComponent> mirrored(
        DebugTextureComponent::Create(7, nullptr, 4, 0, 0.65f, 0.35f, 0.0f, 0.3f));
    EXPECT_TRUE(mirrored->HasArea());
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
}

} // namespace
} // namespace tav
