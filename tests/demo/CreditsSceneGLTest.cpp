// The credits scene played on the harness's simulated clock: the frame at fixed scene times.
#include "demo/HelloCreditsScene.h"
#include "engine/LogCapture.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/SceneHarness.h"

#include <gtest/gtest.h>

#include <numeric>

namespace tav
{
namespace
{

double MeanLevel(const std::vector<uint8_t>& rgb)
{
    return std::accumulate(rgb.begin(), rgb.end(), 0.0) / static_cast<double>(rgb.size());
}

class CreditsSceneGLTest : public SceneTest
{
};

TEST_F(CreditsSceneGLTest, PictureShowsTheSetThenFadesToBlack)
{
    HelloCreditsScene scene;
    // Seeded smoke: the same frame at a checkpoint on every run (and on every build compared).
    scene.SeedRandomSources(7);
    LogCapture log;
    SceneHarness harness(scene);
    harness.Begin();

    harness.AdvanceTo(30.0);
    harness.Draw();
    const std::vector<uint8_t> lit = harness.ReadFrame();
    SceneHarness::DumpIfAsked(lit, "credits-30");

    harness.AdvanceTo(69.5);
    harness.Draw();
    const std::vector<uint8_t> faded = harness.ReadFrame();
    SceneHarness::DumpIfAsked(faded, "credits-69.5");

    // Not one colour: the set, the sphere and the credits are there.
    const double mean = MeanLevel(lit);
    double variance = 0.0;
    for (uint8_t v : lit)
        variance += (v - mean) * (v - mean);
    EXPECT_GT(variance / static_cast<double>(lit.size()), 25.0);
    EXPECT_LT(MeanLevel(faded), 0.2 * mean);
    EXPECT_EQ(log.Count(LOG_ERROR), 0u);
}

} // namespace
} // namespace tav
