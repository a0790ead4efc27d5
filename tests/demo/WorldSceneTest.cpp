// The opening scene's title lines, spotlight window and logo fade (no GL).
#include "demo/HelloWorldScene.h"

#include "tests/support/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav
{
namespace
{

TEST(WorldSceneTest, InstitutionLineIsTwoLinesWithTheYear)
{
    const std::vector<std::string> lines = Lines(HelloWorldScene::InstitutionLine());
    // A fatal assertion is needed here, because indexing lines[1] in a shorter vector would be
    // undefined behaviour.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "The Morvane developers");
    EXPECT_EQ(lines[1], "Real-Time Graphics,  2012/13");
}

TEST(WorldSceneTest, AuthorsLineIsFourLinesEndingInPresent)
{
    const std::vector<std::string> lines = Lines(HelloWorldScene::AuthorsLine());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], " The Morvane developers");
    EXPECT_EQ(lines[1], "     and");
    EXPECT_EQ(lines[2], "their friends");
    EXPECT_EQ(lines[3], "     present:");
}

TEST(WorldSceneTest, SpotlightShinesAtTheStartAndWhileTheTitlesStand)
{
    struct Case
    {
        double t;
        bool lit;
    };
    // The boundary rows pin the open ends: the light is on at 0.0 but off at 1.0, still off at
    // 11.0 itself, lit at 39.99 and off at 40.0.
    for (const Case& c : {Case{0.0, true}, Case{0.5, true}, Case{1.0, false}, Case{11.0, false}, Case{11.5, true},
                          Case{39.99, true}, Case{40.0, false}, Case{60.0, false}})
        EXPECT_EQ(HelloWorldScene::IsSpotlightLit(c.t), c.lit) << "t " << c.t;
}

TEST(WorldSceneTest, LogoStandsThenFadesOut)
{
    struct Case
    {
        double t;
        bool drawn;
        float alpha;
    };
    // The alphas fit 1 - ((t - 43) / 2.5)^2: at 44.25 the quotient is 0.5, which gives 0.75, and
    // at 45.49 it is 0.996, which gives 0.008. A linear fade over the same 2.5 seconds would give
    // 0.5 at 44.25.
    for (const Case& c :
         {Case{36.0, false, 0.0f}, Case{37.0, false, 0.0f}, Case{37.01, true, 1.0f}, Case{38.0, true, 1.0f},
          Case{43.0, true, 1.0f}, Case{44.25, true, 0.75f}, Case{45.49, true, 0.008f}, Case{45.5, false, 0.0f}})
    {
        // Starting outside the range of an alpha makes a call that returns true without writing
        // its result fail the comparison below.
        float alpha = -1.0f;
        EXPECT_EQ(HelloWorldScene::LogoAlpha(c.t, &alpha), c.drawn) << "t " << c.t;
        if (c.drawn)
        {
            EXPECT_NEAR(alpha, c.alpha, 1e-3f) << "t " << c.t;
        }
    }
}

} // namespace
} // namespace tav
