// The door scene's easing and the time tests of its signal cube and spotlight (no GL).
#include "demo/HelloDoorScene.h"

#include <gtest/gtest.h>

namespace tav
{
namespace
{

TEST(DoorSceneTest, DoorsEaseOutCubically)
{
    struct Case
    {
        double x;
        float eased;
    };
    for (const Case& c :
         {Case{0.0, 0.0f}, Case{0.25, 0.578125f}, Case{0.5, 0.875f}, Case{0.75, 0.984375f}, Case{1.0, 1.0f}})
        EXPECT_FLOAT_EQ(HelloDoorScene::EaseOutCubic(c.x), c.eased) << "x " << c.x;
}

TEST(DoorSceneTest, SignalCubeTurnsGreenAtThirtySeconds)
{
    const glm::vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
    const glm::vec4 green(0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(HelloDoorScene::SignalCubeColor(0.0), red);
    EXPECT_EQ(HelloDoorScene::SignalCubeColor(29.999), red);
    // The cube's test includes 30 s itself; the door light's (in Update) does not.
    EXPECT_EQ(HelloDoorScene::SignalCubeColor(30.0), green);
    EXPECT_EQ(HelloDoorScene::SignalCubeColor(41.0), green);
}

TEST(DoorSceneTest, SpotlightShinesAfterTenPointSixSeconds)
{
    EXPECT_FALSE(HelloDoorScene::IsSpotlightLit(0.0));
    EXPECT_FALSE(HelloDoorScene::IsSpotlightLit(10.6));
    EXPECT_TRUE(HelloDoorScene::IsSpotlightLit(10.61));
    EXPECT_TRUE(HelloDoorScene::IsSpotlightLit(42.0));
}

} // namespace
} // namespace tav
