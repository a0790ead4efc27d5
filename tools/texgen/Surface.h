#pragma once

#include "tools/texgen/Image.h"

#include <functional>
#include <vector>

namespace texgen
{

/// What a texture recipe answers for one point: colour (with alpha) and relief height (0..1).
struct Sample
{
    Rgba colour;
    float height = 0.0f;
};

/// A colour picture with its relief height, from which the matching normal map is derived.
class Surface
{
public:
    /// Evaluates fn at every pixel centre, (u, v) in 0..1 with v = 0 at the top row.
    static Surface Render(int width, int height, const std::function<Sample(float u, float v)>& fn);

    int Width() const { return m_colour.Width(); }
    int Height() const { return m_colour.Height(); }
    const Image& Colour() const { return m_colour; }
    Image& Colour() { return m_colour; }
    float HeightAt(int x, int y) const; ///< wraps at the edges (the textures tile)

    /// Tangent-space normal map of the relief: a height of 1 stands `depth` pixels of a 512-wide
    /// texture high, so the look does not depend on the size. Green points up the picture (+v).
    Image NormalMap(float depth) const;

private:
    Image m_colour;
    std::vector<float> m_height;
};

/// The mipmap levels of a normal map down to 1x1, level 0 first; each level averages the vectors
/// of the one above and renormalises them.
std::vector<Image> NormalMapChain(const Image& levelZero);

// Small shading helpers used by the recipes.
float Clamp01(float x);
float Smoothstep(float e0, float e1, float x);
float Mix(float a, float b, float t);
float Fract(float x);
Rgba Mix(const Rgba& a, const Rgba& b, float t);
Rgba Scale(const Rgba& c, float k);
/// Colour from 0xRRGGBB.
Rgba Hex(unsigned rgb, float alpha = 1.0f);
/// Signed distance to a rounded box of half size (hx, hy) and corner radius r centred at 0.
float BoxSdf(float x, float y, float hx, float hy, float r);

} // namespace texgen
