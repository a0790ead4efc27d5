#pragma once

#include <cstdint>
#include <vector>

namespace tav
{

/// The smaller levels of a texture, made on the CPU from an 8-bit image, so that a texture's
/// mipmaps cost no GPU work and can be made on any thread. Each level halves the one above
/// (rounding down, at least 1) and samples it bilinearly at its own texel centres, clamped at
/// the edges, as a linear blit does: for even sizes that is the average of each 2x2 block.
/// Colour channels of sRGB images are filtered as linear light; alpha always linearly.
class MipChain
{
public:
    struct Level
    {
        uint32_t width = 0;
        uint32_t height = 0;
        std::vector<unsigned char> pixels; ///< rows padded to a multiple of 4 bytes
    };

    /// Levels 1 down to 1x1 of an image of `channels` 8-bit channels (1, 3 or 4; with 4 the last
    /// is alpha) whose rows are `pitch` bytes apart. Empty for an image of no pixels.
    static std::vector<Level> Build(const unsigned char* pixels, uint32_t width, uint32_t height, uint32_t pitch,
                                    unsigned channels, bool srgb);

    /// Bytes of a row of `width` pixels, padded to a multiple of 4.
    static uint32_t PitchOf(uint32_t width, unsigned channels) { return (width * channels + 3u) & ~3u; }
};

} // namespace tav
