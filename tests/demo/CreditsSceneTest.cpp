// The credits scene's text and black overlay (no GL).
#include "demo/HelloCreditsScene.h"

#include "tests/support/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav
{
namespace
{

// Checks the credits text and the fade of the black overlay through static functions alone, so no
// scene is built. The text is split into lines and compared at fixed indices, while the fade is
// sampled at five scene times.
TEST(CreditsSceneTest, CreditsHaveTheirLinesInPlace)
{
    const std::string text = HelloCreditsScene::CreditsText();
    // Stops the test here on a shorter text, since size() - 2 would wrap round and substr would
    // throw.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 55u); // 54 lines and the empty line of the closing double newline
    EXPECT_EQ(lines[0], "M O R V A N E");
    EXPECT_EQ(lines[2], "December 2026");
    EXPECT_EQ(lines[9], "IDEA+CONCEPT");
    EXPECT_EQ(lines[13], "PROGRAMMING");
    EXPECT_EQ(lines[17], "3D MODELING");
    EXPECT_EQ(lines[21], "LOGO");
    EXPECT_EQ(lines[26], "IMPLEMENTED EFFECTS");
    EXPECT_EQ(lines[28], "Normal Mapping");
    EXPECT_EQ(lines[48], "Light Scattering (God Ray)");
    EXPECT_EQ(lines[51], "SPECIAL THANKS TO");
    EXPECT_EQ(lines[52], "our Parents");
    EXPECT_EQ(lines[53].front(), '"');
    for (int i : {1, 3, 6, 8, 12, 16, 20, 23, 24, 25, 27, 29, 49, 50})
        EXPECT_EQ(lines[i], "") << "line " << i + 1;
}

TEST(CreditsSceneTest, OverlayFadesInOverTheLastTenSeconds)
{
    struct Case
    {
        double t;
        bool drawn;
        float alpha;
    };
    // A start other than zero shows that the fade depends on the time since the start, not on the
    // absolute time.
    const double start = 1000.0;
    // The drawn cases fit (t - 60) / 10: 65 s gives 0.5 and 69 s gives 0.9. Both ends, 60 and 70,
    // count as not drawn.
    for (const Case& c : {Case{0.0, false, 0.0f}, Case{60.0, false, 0.0f}, Case{65.0, true, 0.5f},
                          Case{69.0, true, 0.9f}, Case{70.0, false, 0.0f}})
    {
        // Outside the range of a fade, so a call that returns true without writing alpha fails the
        // comparison below.
        float alpha = -1.0f;
        EXPECT_EQ(HelloCreditsScene::FadeAlpha(start + c.t, start, &alpha), c.drawn) << "t " << c.t;
        if (c.drawn)
        {
            EXPECT_NEAR(alpha, c.alpha, 1e-4f) << "t " << c.t;
        }
    }
}

} // namespace
} // namespace tav
