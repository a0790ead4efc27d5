// The credits scene played on the harness's simulated clock: the frame at fixed scene times.
#include "demo/HelloCreditsScene.h"
#include "effects/Text.h"
#include "engine/LogCapture.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/SceneHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Every line of the credits, laid out with the real font, lies within the window's width for as
// long as any of it is seen: in front of the camera, above the floor that hides the text until
// it rises through it, below the ceiling, and between the window's top and bottom.
TEST_F(CreditsSceneGLTest, EveryLineFitsTheWindowWhileItIsSeen)
{
    HelloCreditsScene scene;
    scene.SeedRandomSources(7);
    SceneHarness harness(scene);
    harness.Begin();
    harness.AdvanceTo(1.0);
    harness.Draw(); // lays the text out
    Text* text = scene.GetCreditsText();
    ASSERT_TRUE(text && text->IsBuilt());
    const std::vector<glm::vec3>& corners = text->GetPositions();
    const std::vector<unsigned>& starts = text->GetLineStarts();
    const std::string& chars = text->GetText();
    ASSERT_EQ(corners.size(), 6 * chars.size());

    constexpr float WIDTH = 1280.0f, HEIGHT = 720.0f, FLOOR_Y = 0.0f, CEILING_Y = 18.0f;
    std::vector<bool> seen(starts.size(), false);
    for (double t = 1.0; t <= HelloCreditsScene::DURATION; t += 0.5)
    {
        harness.AdvanceTo(t);
        Camera& camera = *scene.GetActiveCamera();
        const glm::mat4 clipFromWorld = camera.GetProjectionMatrix() * camera.GetViewMatrix();
        const glm::mat4 worldFromText = text->GetTransform();
        for (size_t line = 0; line < starts.size(); ++line)
        {
            // The line's characters, without the line feed that ends it.
            const size_t end = line + 1 < starts.size() ? starts[line + 1] - 1 : chars.size();
            float left = WIDTH, right = 0.0f;
            for (size_t v = 6 * starts[line]; v < 6 * end; ++v)
            {
                const glm::vec4 world = worldFromText * glm::vec4(corners[v], 1.0f);
                const glm::vec4 clip = clipFromWorld * world;
                if (clip.w <= 0.0f || world.y < FLOOR_Y || world.y > CEILING_Y)
                    continue;
                const float x = (clip.x / clip.w * 0.5f + 0.5f) * WIDTH;
                const float y = (clip.y / clip.w * 0.5f + 0.5f) * HEIGHT;
                if (y < 0.0f || y > HEIGHT)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
            if (left > right)
                continue;
            seen[line] = true;
            const std::string what = chars.substr(starts[line], end - starts[line]);
            EXPECT_GE(left, 0.0f) << "\"" << what << "\" at " << t << " s";
            EXPECT_LE(right, WIDTH) << "\"" << what << "\" at " << t << " s";
        }
    }
    // Every line but the last empty ones comes into view.
    EXPECT_TRUE(seen.front());
    EXPECT_TRUE(seen.back());
}

} // namespace
} // namespace tav
