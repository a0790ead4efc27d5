/*
 * Small stateless functions that recipes call per pixel to get masks, heights and tones. Most are
 * closed formulas on the position; Brushed and Grime layer seeded noise from Noise.h, with whole
 * cell counts so that they tile. Callers combine the results as blend weights, brightness factors
 * or relief.
 */
#include "tools/texgen/Patterns.h"

#include "tools/texgen/Noise.h"

#include <algorithm>
#include <cmath>

namespace texgen
{

Cell GridCell(float u, float v, int nx, int ny)
{
    Cell c;
    const float gx = u * nx, gy = v * ny;
    c.ix = static_cast<int>(std::floor(gx));
    c.iy = static_cast<int>(std::floor(gy));
    c.x = gx - c.ix - 0.5f;
    c.y = gy - c.iy - 0.5f;
    // Dividing by the cell counts turns cell fractions into picture units: u 0.3 with nx 4 gives
    // ix 1, x -0.3 and a distance of 0.2 / 4 = 0.05.
    c.edge = std::min((0.5f - std::fabs(c.x)) / nx, (0.5f - std::fabs(c.y)) / ny);
    return c;
}

float Bevel(float sdf, float bevel) { return Smoothstep(0.0f, bevel, -sdf); }

float Dome(float x, float y, float cx, float cy, float r)
{
    const float d2 = ((x - cx) * (x - cx) + (y - cy) * (y - cy)) / (r * r);
    // The early 0 also keeps a negative number out of the square root.
    return d2 >= 1.0f ? 0.0f : std::sqrt(1.0f - d2);
}

float Brushed(float u, float v, uint32_t seed, bool alongV)
{
    const float a = alongV ? v : u;
    const float b = alongV ? u : v;
    // Long thin streaks: stretched noise, coarse along the streak and fine across it.
    auto along = [&](int cellsAlong, int cellsAcross, uint32_t s) {
        // Both branches pass u and v in their normal order; only the cell counts change places.
        return alongV ? ValueNoise(b, a, cellsAcross, cellsAlong, s) : ValueNoise(a, b, cellsAlong, cellsAcross, s);
    };
    const float streak = along(4, 256, seed) * 0.6f + along(8, 64, seed + 7) * 0.25f + along(16, 16, seed + 9) * 0.15f;
    const float fine = along(32, 512, seed + 3);
    // Streak stays in 0..1 as its weights add up to 1, so the tone runs from about 0.84 to 1.08.
    return 0.88f + 0.16f * streak + 0.08f * (fine - 0.5f);
}

float Grime(float u, float v, uint32_t seed)
{
    const float blotch = Fbm(u, v, 8, 5, seed, 0.6f);
    const float specks = ValueNoise(u, v, 128, seed + 11);
    return Clamp01(Smoothstep(0.55f, 0.78f, blotch) * 0.6f + Smoothstep(0.82f, 0.95f, specks) * 0.35f);
}

float HazardStripes(float u, float v, float count)
{
    const float s = Fract((u + v) * count);
    return Smoothstep(0.47f, 0.5f, s) * (1.0f - Smoothstep(0.97f, 1.0f, s));
}

float Disc(float x, float y, float r, float soft)
{
    const float d = std::sqrt(x * x + y * y);
    // The fade lies inside the radius: with r 0.22 and soft 0.05 the mask is full up to 0.17 and
    // gone at 0.22.
    return 1.0f - Smoothstep(r - soft, r, d);
}

} // namespace texgen
