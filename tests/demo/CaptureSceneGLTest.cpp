// The credits scene's captures on the harness: drawn while what they show changes, not once it
// has come to rest, and again after a scene switch.
#include "demo/HelloCreditsScene.h"
#include "engine/PassProfiler.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/SceneHarness.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tav
{
namespace
{

constexpr double STEP = 1.0 / 30.0;

/// How many times each capture was drawn since the last call (its profile scope is entered
/// only when it draws).
struct Captures
{
    int cube = 0;
    int shadow = 0;
};

Captures TakeCaptures()
{
    Captures captures;
    for (const PassProfiler::Sample& sample : PassProfiler::TakeSamples())
    {
        if (std::strcmp(sample.name, "cube map") == 0)
            ++captures.cube;
        else if (std::strcmp(sample.name, "shadow map") == 0)
            ++captures.shadow;
    }
    return captures;
}

class CaptureSceneGLTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        PassProfiler::SetEnabled(true);
    }
    void TearDown() override
    {
        PassProfiler::SetEnabled(false);
        PassProfiler::TakeSamples();
        SceneTest::TearDown();
    }

    /// frames drawn frames of one step each.
    static Captures DrawFrames(SceneHarness& harness, int frames)
    {
        TakeCaptures();
        for (int i = 0; i < frames; ++i)
            harness.Frame(STEP, true);
        return TakeCaptures();
    }
};

TEST_F(CaptureSceneGLTest, CreditsCubeMapIsDrawnWhileItsInputsChangeOnly)
{
    HelloCreditsScene scene;
    scene.SeedRandomSources(7);
    {
        SceneHarness harness(scene);
        harness.Begin();
        // The camera flies, the cube's ambient light and the sun fade: every frame draws the cube
        // map; the shadow map sees nothing move and is drawn by the first frame only.
        harness.AdvanceTo(5.0);
        Captures moving = DrawFrames(harness, 4);
        EXPECT_EQ(moving.cube, 4);
        EXPECT_EQ(moving.shadow, 1);

        // From 24 s on all of it is at rest: after one frame that catches up, nothing is drawn.
        harness.AdvanceTo(25.0);
        DrawFrames(harness, 1);
        const Captures still = DrawFrames(harness, 5);
        EXPECT_EQ(still.cube, 0);
        EXPECT_EQ(still.shadow, 0);
        harness.End();
    }
    {
        // The scene again, as after a switch: its first frame draws both captures.
        SceneHarness harness(scene);
        harness.Begin();
        harness.AdvanceTo(25.0);
        const Captures first = DrawFrames(harness, 1);
        EXPECT_EQ(first.cube, 1);
        EXPECT_EQ(first.shadow, 1);
        // The cube map is drawn before the shadow map in a frame: the next frame's sees the new
        // shadow map, and is drawn once more.
        const Captures second = DrawFrames(harness, 3);
        EXPECT_EQ(second.cube, 1);
        EXPECT_EQ(second.shadow, 0);
        const Captures rest = DrawFrames(harness, 3);
        EXPECT_EQ(rest.cube, 0);
        EXPECT_EQ(rest.shadow, 0);
        harness.End();
    }
}

} // namespace
} // namespace tav
