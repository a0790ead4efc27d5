/*
 * Turns a per-point recipe into a colour picture with a matching height field, and turns that
 * relief into normal maps. Render fills both arrays of a Surface in one pass, and NormalMap later
 * reads the heights back through HeightAt, whose wrapping makes the slopes continue across
 * opposite edges. NormalMapChain works on a finished normal map and derives each smaller level
 * from the one before. The free functions at the end are stateless maths for recipes.
 */
#include "tools/texgen/Surface.h"

#include <algorithm>
#include <cmath>

namespace texgen
{

Surface Surface::Render(int width, int height, const std::function<Sample(float u, float v)>& fn)
{
    Surface s;
    s.m_colour = Image(width, height);
    s.m_height.assign(static_cast<size_t>(width) * height, 0.0f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The half-pixel offset keeps samples off the borders: at width 4, u runs 0.125,
            // 0.375, 0.625, 0.875.
            const Sample p = fn((x + 0.5f) / width, (y + 0.5f) / height);
            s.m_colour.At(x, y) = p.colour;
            s.m_height[static_cast<size_t>(y) * width + x] = p.height;
        }
    return s;
}

float Surface::HeightAt(int x, int y) const
{
    const int w = Width(), h = Height();
    // The % operator keeps the sign of x, so w is added before the second %: with w = 512, x = -1
    // becomes 511.
    x = ((x % w) + w) % w;
    y = ((y % h) + h) % h;
    return m_height[static_cast<size_t>(y) * w + x];
}

Image Surface::NormalMap(float depth) const
{
    const int w = Width(), h = Height();
    Image out(w, h);
    // The 0.5 belongs to the central difference below, which spans two pixels. Scaling by w / 512
    // offsets the smaller height step per pixel in larger pictures.
    const float scaleX = depth * w / 512.0f * 0.5f;
    const float scaleY = depth * h / 512.0f * 0.5f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float dx = (HeightAt(x + 1, y) - HeightAt(x - 1, y)) * scaleX;
            // Rows run down the picture while v runs up it.
            const float dy = (HeightAt(x, y - 1) - HeightAt(x, y + 1)) * scaleY;
            float nx = -dx, ny = -dy, nz = 1.0f;
            // nz starts at 1, so the length is at least 1 and needs no zero check.
            const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= len;
            ny /= len;
            nz /= len;
            out.At(x, y) = Rgba{nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, nz * 0.5f + 0.5f, 1.0f};
        }
    return out;
}

std::vector<Image> NormalMapChain(const Image& levelZero)
{
    std::vector<Image> chain{levelZero};
    while (chain.back().Width() > 1 || chain.back().Height() > 1)
    {
        Image next = chain.back().Halved();
        for (int y = 0; y < next.Height(); ++y)
            for (int x = 0; x < next.Width(); ++x)
            {
                Rgba& p = next.At(x, y);
                float nx = p.r * 2 - 1, ny = p.g * 2 - 1, nz = p.b * 2 - 1;
                float len = std::sqrt(nx * nx + ny * ny + nz * nz);
                // Opposing vectors can average to nearly nothing; such a texel becomes straight up
                // instead of being divided by almost zero.
                if (len < 1e-4f)
                {
                    nx = ny = 0;
                    nz = len = 1;
                }
                p = Rgba{nx / len * 0.5f + 0.5f, ny / len * 0.5f + 0.5f, nz / len * 0.5f + 0.5f, 1.0f};
            }
        chain.push_back(std::move(next));
    }
    return chain;
}

float Clamp01(float x) { return std::min(1.0f, std::max(0.0f, x)); }

float Smoothstep(float e0, float e1, float x)
{
    // e0 and e1 must differ, or this divides by zero.
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }

float Fract(float x) { return x - std::floor(x); }

Rgba Mix(const Rgba& a, const Rgba& b, float t)
{
    return Rgba{Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}

Rgba Scale(const Rgba& c, float k) { return Rgba{c.r * k, c.g * k, c.b * k, c.a}; }

Rgba Hex(unsigned rgb, float alpha)
{
    return Rgba{((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

float BoxSdf(float x, float y, float hx, float hy, float r)
{
    const float qx = std::fabs(x) - hx + r;
    const float qy = std::fabs(y) - hy + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

} // namespace texgen
