/*
 * Compares the mip levels built by MipChain with those the GL makes from the same image. Each case
 * fills an image with repeatable noise, builds the chain on the CPU, uploads the image as level 0,
 * lets the GL generate its levels and reads them back one by one. The byte comparison holds only
 * while both sides use the same channel order and the same row padding, so PitchOf and the GL's
 * pixel store alignment have to agree.
 */
#include "assets/MipChain.h"
#include "tests/support/GLTestContext.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace tav
{
namespace
{

// The fields depend on each other: channels must be the count in format (3 for GL_BGR, 1 for
// GL_RED), and srgb must say whether internalFormat is an sRGB one, since it picks both the filter
// and the tolerance.
struct MipCase
{
    uint32_t width;
    uint32_t height;
    GLenum format;
    GLint internalFormat;
    unsigned channels;
    bool srgb;
};

std::vector<unsigned char> NoiseImage(uint32_t width, uint32_t height, unsigned channels, unsigned seed)
{
    // The standard fixes the output of mt19937, so a seed gives the same image on each platform;
    // padding bytes stay 0.
    std::mt19937 random(seed);
    const uint32_t pitch = MipChain::PitchOf(width, channels);
    std::vector<unsigned char> pixels(static_cast<size_t>(pitch) * height, 0);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t i = 0; i < width * channels; ++i)
            pixels[y * pitch + i] = static_cast<unsigned char>(random() & 0xFF);
    return pixels;
}

std::vector<unsigned char> ReadLevel(GLint level, GLenum format, unsigned channels, uint32_t& width, uint32_t& height)
{
    // Reads from whichever texture is bound to GL_TEXTURE_2D. The size is asked of the GL first,
    // because the buffer must hold the whole level before glGetTexImage writes into it.
    GLint w = 0;
    GLint h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
    width = static_cast<uint32_t>(w);
    height = static_cast<uint32_t>(h);
    std::vector<unsigned char> pixels(static_cast<size_t>(MipChain::PitchOf(width, channels)) * height, 0);
    glGetTexImage(GL_TEXTURE_2D, level, format, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

class MipChainGLTest : public GLTest
{
};

// The levels made on the CPU stand in for glGenerateMipmap: the whole chain is within one step
// of the GL's own (linear images to the step), for even, odd and one-texel-wide sizes, linear and
// sRGB, with and without alpha, and has the GL's sizes.
TEST_F(MipChainGLTest, LevelsMatchTheGLsOwn)
{
    const MipCase cases[] = {
        {64, 64, GL_BGR, GL_RGB, 3, false},   {64, 32, GL_BGR, GL_SRGB, 3, true},
        {9, 5, GL_BGR, GL_SRGB, 3, true},     {37, 20, GL_BGRA, GL_SRGB_ALPHA, 4, true},
        {1, 7, GL_BGRA, GL_RGBA, 4, false},   {10, 3, GL_RED, GL_R8, 1, false},
    };
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    for (const MipCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " internal 0x" << std::hex << c.internalFormat);
        const std::vector<unsigned char> image = NoiseImage(c.width, c.height, c.channels, c.width * 31 + c.height);
        const std::vector<MipChain::Level> chain =
            MipChain::Build(image.data(), c.width, c.height, MipChain::PitchOf(c.width, c.channels), c.channels, c.srgb);

        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, c.internalFormat, static_cast<GLsizei>(c.width), static_cast<GLsizei>(c.height),
                     0, c.format, GL_UNSIGNED_BYTE, image.data());
        glGenerateMipmap(GL_TEXTURE_2D);

        for (size_t level = 1; level <= chain.size(); ++level)
        {
            uint32_t width = 0;
            uint32_t height = 0;
            const std::vector<unsigned char> made =
                ReadLevel(static_cast<GLint>(level), c.format, c.channels, width, height);
            const MipChain::Level& mine = chain[level - 1];
            // The sizes are asserted before the bytes are compared, as the loops below index both
            // buffers with the GL's width and height.
            ASSERT_EQ(mine.width, width) << "level " << level;
            ASSERT_EQ(mine.height, height) << "level " << level;
            const uint32_t pitch = MipChain::PitchOf(width, c.channels);
            int worst = 0;
            for (uint32_t y = 0; y < height; ++y)
                for (uint32_t i = 0; i < width * c.channels; ++i)
                    worst = std::max(worst, std::abs(int(made[y * pitch + i]) - int(mine.pixels[y * pitch + i])));
            EXPECT_LE(worst, c.srgb ? 1 : 0) << "level " << level;
        }
        glDeleteTextures(1, &texture);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
} // namespace tav
