#include "assets/MipChain.h"

#include <gtest/gtest.h>

#include <vector>

namespace tav
{
namespace
{

TEST(MipChainTest, SizesHalveDownToOneTexel)
{
    const std::vector<unsigned char> pixels(MipChain::PitchOf(12, 1) * 5, 0);
    const std::vector<MipChain::Level> levels = MipChain::Build(pixels.data(), 12, 5, MipChain::PitchOf(12, 1), 1, false);
    const uint32_t expected[][2] = {{6, 2}, {3, 1}, {1, 1}};
    ASSERT_EQ(levels.size(), 3u);
    for (size_t i = 0; i < levels.size(); ++i)
    {
        EXPECT_EQ(levels[i].width, expected[i][0]);
        EXPECT_EQ(levels[i].height, expected[i][1]);
        EXPECT_EQ(levels[i].pixels.size(), static_cast<size_t>(MipChain::PitchOf(expected[i][0], 1)) * expected[i][1]);
    }
    EXPECT_TRUE(MipChain::Build(pixels.data(), 1, 1, 4, 1, false).empty());
    EXPECT_TRUE(MipChain::Build(nullptr, 4, 4, 4, 1, false).empty());
}

// A 2x2 image of one channel per case: the single texel of level 1.
TEST(MipChainTest, EvenSizesAverageEachBlock)
{
    struct Case
    {
        unsigned char texels[4];
        bool srgb;
        unsigned char expected;
    };
    const Case cases[] = {
        {{10, 20, 30, 40}, false, 25},
        {{0, 0, 0, 1}, false, 1},      // each pass rounds half up, as the GL's filter does
        {{0, 1, 1, 0}, false, 1},
        {{0, 255, 0, 255}, false, 128},
        {{0, 255, 0, 255}, true, 188}, // half the light of white, not half the code
        {{118, 118, 118, 118}, true, 118},
    };
    for (const Case& c : cases)
    {
        // Rows of 2 one-byte texels are padded to 4 bytes.
        const unsigned char pixels[8] = {c.texels[0], c.texels[1], 99, 99, c.texels[2], c.texels[3], 99, 99};
        const std::vector<MipChain::Level> levels = MipChain::Build(pixels, 2, 2, 4, 1, c.srgb);
        ASSERT_EQ(levels.size(), 1u);
        EXPECT_EQ(levels[0].pixels[0], c.expected) << int(c.texels[0]) << " " << int(c.texels[3]) << " srgb " << c.srgb;
    }
}

TEST(MipChainTest, AlphaOfAnSrgbImageIsAveragedAsItIs)
{
    // 2x1 texels of 4 channels: black transparent and white opaque.
    const unsigned char pixels[8] = {0, 0, 0, 0, 255, 255, 255, 255};
    const std::vector<MipChain::Level> levels = MipChain::Build(pixels, 2, 1, 8, 4, true);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].pixels[0], 188);
    EXPECT_EQ(levels[0].pixels[2], 188);
    EXPECT_EQ(levels[0].pixels[3], 128);
}

TEST(MipChainTest, OddSizesSampleAtTheNewTexelCentres)
{
    // Three texels to one: the centre falls on the middle texel.
    const unsigned char three[4] = {0, 90, 255, 0};
    std::vector<MipChain::Level> levels = MipChain::Build(three, 3, 1, 4, 1, false);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].pixels[0], 90);

    // Five to two: centres at 0.75 and 3.25 texels, between texels 0/1 and 3/4.
    const unsigned char five[8] = {0, 100, 0, 200, 40, 0, 0, 0};
    levels = MipChain::Build(five, 5, 1, 8, 1, false);
    ASSERT_GE(levels.size(), 1u);
    EXPECT_EQ(levels[0].pixels[0], 75);  // 0 + 0.75 * 100
    EXPECT_EQ(levels[0].pixels[1], 160); // 200 - 0.25 * 160
}

TEST(MipChainTest, RowsAreReadAtTheirPitch)
{
    // 2x2 texels of 3 channels in rows of 12 bytes (FreeImage pads to 4, a caller may pad more).
    unsigned char pixels[24] = {};
    const unsigned char texels[4][3] = {{10, 0, 200}, {30, 0, 200}, {50, 100, 0}, {70, 100, 0}};
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c)
            pixels[(i / 2) * 12 + (i % 2) * 3 + c] = texels[i][c];
    const std::vector<MipChain::Level> levels = MipChain::Build(pixels, 2, 2, 12, 3, false);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0].pixels[0], 40);
    EXPECT_EQ(levels[0].pixels[1], 50);
    EXPECT_EQ(levels[0].pixels[2], 100);
}

} // namespace
} // namespace tav
