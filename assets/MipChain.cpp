/*
 * Builds the smaller levels of a texture, each half the size of the one before, down to one texel.
 * Build picks one of two filters for the whole chain: sRGB images are averaged as linear floats
 * through the ChannelCoding tables, others in 8-bit integer steps. Both filters take their
 * sampling positions from TapsFor and work across the columns before the rows. Each level is made
 * from the previous level's rounded bytes, so rounding carries down the chain.
 */
#include "assets/MipChain.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tav
{

namespace
{
/// One channel's 8-bit values as the filter sees them, and back.
class ChannelCoding
{
public:
    explicit ChannelCoding(bool srgb) : m_srgb(srgb)
    {
        for (int value = 0; value < 256; ++value)
            m_decode[value] = ToLinear(static_cast<double>(value) / 255.0);
        // The linear value at which the encoded one rounds up to the next step.
        for (int value = 0; value < 255; ++value)
            m_roundUp[value] = ToLinear((static_cast<double>(value) + 0.5) / 255.0);
    }

    float Decode(unsigned char value) const { return m_decode[value]; }

    unsigned char Encode(float linear) const
    {
        // Rounds to the nearest step: 0.5 gives 127.5 and so 128.
        if (!m_srgb)
            return static_cast<unsigned char>(std::lround(std::clamp(linear, 0.0f, 1.0f) * 255.0f));
        // The thresholds rise, so the number of them at or below the value is the encoded byte.
        // Below the first that is 0 and past the last 255, which makes a clamp needless. Averaging
        // black and white gives 0.5 linear, which encodes to 188 rather than 128.
        return static_cast<unsigned char>(std::upper_bound(m_roundUp.begin(), m_roundUp.end(), linear) -
                                          m_roundUp.begin());
    }

private:
    float ToLinear(double unit) const
    {
        if (!m_srgb)
            return static_cast<float>(unit);
        // The sRGB transfer curve: a straight piece near black, a power above it. Byte 128 decodes
        // to about 0.216.
        return static_cast<float>(unit <= 0.04045 ? unit / 12.92 : std::pow((unit + 0.055) / 1.055, 2.4));
    }

    bool m_srgb;
    std::array<float, 256> m_decode{};
    std::array<float, 255> m_roundUp{};
};

/// The two source texels and the weight of the second that a destination texel's centre falls
/// between, along one axis, clamped at the edges.
struct Tap
{
    uint32_t first;
    uint32_t second;
    float weight;
};

std::vector<Tap> TapsFor(uint32_t sourceSize, uint32_t size)
{
    std::vector<Tap> taps(size);
    const float scale = static_cast<float>(sourceSize) / static_cast<float>(size);
    for (uint32_t i = 0; i < size; ++i)
    {
        // Texel centres lie at half positions, hence the two shifts by 0.5. Going from 5 texels to
        // 2, the scale is 2.5 and the centres fall at 0.75 and 3.25: texels 0 and 1 with weight
        // 0.75, then 3 and 4 with weight 0.25. Texel 2 adds nothing.
        const float centre = (static_cast<float>(i) + 0.5f) * scale - 0.5f;
        const float floor = std::floor(centre);
        const int64_t low = static_cast<int64_t>(floor);
        const int64_t last = static_cast<int64_t>(sourceSize) - 1;
        taps[i].first = static_cast<uint32_t>(std::clamp<int64_t>(low, 0, last));
        // On an axis that is already 1 texel long, the clamp makes both taps the same texel.
        taps[i].second = static_cast<uint32_t>(std::clamp<int64_t>(low + 1, 0, last));
        taps[i].weight = centre - floor;
    }
    return taps;
}

/// 8-bit steps of a linear image, the way the GL's own filter works them: weights in 1/256ths
/// and each of the two passes rounded to a step, which lifts the chain by up to half a step a
/// level against an exact average. Kept, so a mipmapped texture shows as it did with the GL's.
unsigned char Lerp8(int a, int b, int weight256)
{
    // Adding 128 before the shift rounds to nearest, with halves going up whichever value is
    // larger: 10 and 13 at weight 128 give 12 in either order. Weight 256 gives exactly b.
    return static_cast<unsigned char>(a + (((b - a) * weight256 + 128) >> 8));
}

MipChain::Level HalveLinear(const unsigned char* pixels, uint32_t width, uint32_t height, uint32_t pitch,
                            unsigned channels)
{
    MipChain::Level level;
    // A side that has reached 1 stays there while the other goes on shrinking.
    level.width = std::max(1u, width / 2);
    level.height = std::max(1u, height / 2);
    const uint32_t outPitch = MipChain::PitchOf(level.width, channels);
    // Bytes of a row beyond its texels, where the pitch leaves some, stay 0.
    level.pixels.assign(static_cast<size_t>(outPitch) * level.height, 0);

    auto weights = [](const std::vector<Tap>& taps)
    {
        std::vector<int> result(taps.size());
        for (size_t i = 0; i < taps.size(); ++i)
            result[i] = static_cast<int>(std::lround(taps[i].weight * 256.0f));
        return result;
    };
    const std::vector<Tap> columns = TapsFor(width, level.width);
    const std::vector<Tap> rows = TapsFor(height, level.height);
    const std::vector<int> columnWeights = weights(columns);
    const std::vector<int> rowWeights = weights(rows);
    const size_t rowBytes = static_cast<size_t>(level.width) * channels;
    std::vector<unsigned char> upper(rowBytes);
    std::vector<unsigned char> lower(rowBytes);
    auto filterRow = [&](uint32_t y, std::vector<unsigned char>& out)
    {
        const unsigned char* row = pixels + static_cast<size_t>(y) * pitch;
        for (uint32_t x = 0; x < level.width; ++x)
            for (unsigned c = 0; c < channels; ++c)
                out[x * channels + c] =
                    Lerp8(row[columns[x].first * channels + c], row[columns[x].second * channels + c], columnWeights[x]);
    };
    for (uint32_t y = 0; y < level.height; ++y)
    {
        // Both source rows are already rounded to bytes here, before they are blended. Swapping
        // the passes or keeping fractions would change the result.
        filterRow(rows[y].first, upper);
        filterRow(rows[y].second, lower);
        unsigned char* out = level.pixels.data() + static_cast<size_t>(y) * outPitch;
        for (size_t i = 0; i < rowBytes; ++i)
            out[i] = Lerp8(upper[i], lower[i], rowWeights[y]);
    }
    return level;
}

MipChain::Level Halve(const unsigned char* pixels, uint32_t width, uint32_t height, uint32_t pitch, unsigned channels,
                      const ChannelCoding& colour, const ChannelCoding& alpha)
{
    MipChain::Level level;
    level.width = std::max(1u, width / 2);
    level.height = std::max(1u, height / 2);
    const uint32_t outPitch = MipChain::PitchOf(level.width, channels);
    level.pixels.assign(static_cast<size_t>(outPitch) * level.height, 0);

    const std::vector<Tap> columns = TapsFor(width, level.width);
    const std::vector<Tap> rows = TapsFor(height, level.height);
    // Only the fourth of four channels is alpha, which is stored linearly and must not go through
    // the sRGB curve.
    auto coding = [&](unsigned channel) -> const ChannelCoding& { return channels == 4 && channel == 3 ? alpha : colour; };

    // Horizontal first, into one row of decoded values per source row that is read.
    std::vector<float> filtered(static_cast<size_t>(level.width) * channels * height);
    // Rows that no tap names are never filtered, and a row named twice, as in an image of height
    // 1, is filtered once.
    std::vector<bool> done(height, false);
    auto filterRow = [&](uint32_t y)
    {
        if (done[y])
            return;
        done[y] = true;
        const unsigned char* row = pixels + static_cast<size_t>(y) * pitch;
        float* out = filtered.data() + static_cast<size_t>(y) * level.width * channels;
        for (uint32_t x = 0; x < level.width; ++x)
        {
            const Tap& tap = columns[x];
            for (unsigned c = 0; c < channels; ++c)
            {
                const ChannelCoding& code = coding(c);
                const float a = code.Decode(row[tap.first * channels + c]);
                const float b = code.Decode(row[tap.second * channels + c]);
                out[x * channels + c] = a + (b - a) * tap.weight;
            }
        }
    };
    for (uint32_t y = 0; y < level.height; ++y)
    {
        const Tap& tap = rows[y];
        filterRow(tap.first);
        filterRow(tap.second);
        const float* a = filtered.data() + static_cast<size_t>(tap.first) * level.width * channels;
        const float* b = filtered.data() + static_cast<size_t>(tap.second) * level.width * channels;
        unsigned char* out = level.pixels.data() + static_cast<size_t>(y) * outPitch;
        // The values stay floats until this point, so a level is rounded once, unlike in
        // HalveLinear. The remainder of i recovers the channel.
        for (uint32_t i = 0; i < level.width * channels; ++i)
            out[i] = coding(i % channels).Encode(a[i] + (b[i] - a[i]) * tap.weight);
    }
    return level;
}
} // namespace

std::vector<MipChain::Level> MipChain::Build(const unsigned char* pixels, uint32_t width, uint32_t height,
                                             uint32_t pitch, unsigned channels, bool srgb)
{
    std::vector<Level> levels;
    // A 32-bit side halves at most 31 times, so the vector never reallocates while `source` points
    // into one of its levels.
    levels.reserve(32);
    // Unusable input gives an empty chain, and so does a 1x1 image, for which the loop never runs.
    // The source image itself is not among the levels.
    if (pixels == nullptr || width == 0 || height == 0 || channels == 0)
        return levels;
    const ChannelCoding colour(srgb);
    const ChannelCoding alpha(false);
    const unsigned char* source = pixels;
    uint32_t sourcePitch = pitch;
    // Runs until both sides are 1: a 5x3 image gives 2x1, then 1x1.
    while (width > 1 || height > 1)
    {
        levels.push_back(srgb ? Halve(source, width, height, sourcePitch, channels, colour, alpha)
                              : HalveLinear(source, width, height, sourcePitch, channels));
        const Level& level = levels.back();
        width = level.width;
        height = level.height;
        source = level.pixels.data();
        // The caller's pitch holds for the first pass only; from here on, rows are spaced as the
        // filters laid them out.
        sourcePitch = PitchOf(width, channels);
    }
    return levels;
}

} // namespace tav
