/*
 * Turns integer lattice hashes into repeatable value noise, fractal sums and cellular noise, and
 * adds a separate sequential generator. The 2D functions scale u and v to a whole number of cells
 * and wrap the cell indices before hashing, so their pictures join at the edges; the 3D ones hash
 * unwrapped indices. The noise functions keep no state, so equal arguments give equal values in
 * whatever order pixels are computed, while Random changes its state with each draw.
 */
#include "tools/texgen/Noise.h"

#include <cmath>

namespace texgen
{

namespace
{

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// The % operator keeps the sign of its left side, hence the second step: Wrap(-1, 8) goes -1, 7,
// 7. The period must be positive.
int Wrap(int i, int period) { return ((i % period) + period) % period; }

} // namespace

uint32_t Hash(int32_t x, int32_t y, int32_t z, uint32_t seed)
{
    uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    // Rotating between the inputs makes their order count, so swapping x and y gives another hash.
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h = (h << 11) | (h >> 21);
    h ^= static_cast<uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float Hash01(int32_t x, int32_t y, int32_t z, uint32_t seed)
{
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is
    // 16777215/16777216 and never rounds up to 1.
    return static_cast<float>(Hash(x, y, z, seed) >> 8) * (1.0f / 16777216.0f);
}

float ValueNoise(float u, float v, int period, uint32_t seed)
{
    return ValueNoise(u, v, period, period, seed);
}

float ValueNoise(float u, float v, int periodU, int periodV, uint32_t seed)
{
    const float x = u * periodU;
    const float y = v * periodV;
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    const float tx = Fade(x - fx);
    const float ty = Fade(y - fy);
    // The far corner of the last cell wraps to column 0: with periodU 4 and u 0.9, x is 3.6 and
    // the corners are 3 and 0.
    const int x0 = Wrap(ix, periodU), x1 = Wrap(ix + 1, periodU);
    const int y0 = Wrap(iy, periodV), y1 = Wrap(iy + 1, periodV);
    // The cell counts take the z slot of the hash, so layers of different frequency get unrelated
    // lattices even with one seed.
    const int level = periodU * 4096 + periodV;
    const float a = Hash01(x0, y0, level, seed);
    const float b = Hash01(x1, y0, level, seed);
    const float c = Hash01(x0, y1, level, seed);
    const float d = Hash01(x1, y1, level, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fbm(float u, float v, int period, int octaves, uint32_t seed, float gain)
{
    float sum = 0.0f;
    float amplitude = 1.0f;
    float total = 0.0f;
    for (int o = 0; o < octaves; ++o)
    {
        sum += amplitude * ValueNoise(u, v, period, seed + 101u * o);
        total += amplitude;
        amplitude *= gain;
        period *= 2;
    }
    // Dividing by the summed amplitudes (1.75 for three octaves at gain 0.5) keeps the range of a
    // single octave; octaves must be at least 1.
    return sum / total;
}

float Noise3(float x, float y, float z, uint32_t seed)
{
    const float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    const float tx = Fade(x - fx), ty = Fade(y - fy), tz = Fade(z - fz);
    float c[2][2][2];
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                c[k][j][i] = Hash01(ix + i, iy + j, iz + k, seed);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    const float z0 = lerp(lerp(c[0][0][0], c[0][0][1], tx), lerp(c[0][1][0], c[0][1][1], tx), ty);
    const float z1 = lerp(lerp(c[1][0][0], c[1][0][1], tx), lerp(c[1][1][0], c[1][1][1], tx), ty);
    return lerp(z0, z1, tz);
}

float Fbm3(float x, float y, float z, int octaves, uint32_t seed, float gain)
{
    float sum = 0.0f, amplitude = 1.0f, total = 0.0f;
    for (int o = 0; o < octaves; ++o)
    {
        sum += amplitude * Noise3(x, y, z, seed + 101u * o);
        total += amplitude;
        amplitude *= gain;
        // A factor a little off 2 keeps the lattice planes of successive octaves from lining up;
        // nothing here has to tile.
        x *= 2.03f;
        y *= 2.03f;
        z *= 2.03f;
    }
    return sum / total;
}

CellSample Cellular(float u, float v, int period, uint32_t seed)
{
    const float x = u * period;
    const float y = v * period;
    const int ix = static_cast<int>(std::floor(x));
    const int iy = static_cast<int>(std::floor(y));
    CellSample s;
    s.f1 = 1e9f;
    s.f2 = 1e9f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const int cx = Wrap(ix + dx, period);
            const int cy = Wrap(iy + dy, period);
            // The point's offset is hashed from the wrapped cell but added to the unwrapped index,
            // so distances stay right across the picture's edge.
            const float px = ix + dx + Hash01(cx, cy, 1, seed);
            const float py = iy + dy + Hash01(cx, cy, 2, seed);
            const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (d < s.f1)
            {
                // The old nearest distance has to move to f2 before f1 is overwritten.
                s.f2 = s.f1;
                s.f1 = d;
                s.id = Hash(cx, cy, 3, seed);
            }
            else if (d < s.f2)
                s.f2 = d;
        }
    return s;
}

uint32_t Random::Next()
{
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

float Random::Uniform(float lo, float hi)
{
    return lo + (hi - lo) * (static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f));
}

} // namespace texgen
