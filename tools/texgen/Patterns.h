#pragma once

#include "tools/texgen/Surface.h"

#include <cstdint>

namespace texgen
{

/// Where a point lies in a grid of panels: its cell and the position inside it.
struct Cell
{
    int ix = 0, iy = 0;   ///< cell index
    float x = 0, y = 0;   ///< position in the cell, -0.5..0.5
    float edge = 0;       ///< distance to the nearest cell border, in u units
};
Cell GridCell(float u, float v, int nx, int ny);

/// Height of a raised panel with a bevel: 0 at and outside the border, 1 inside, `bevel` wide.
float Bevel(float sdf, float bevel);
/// A dome of radius r around (cx, cy), in the same units as (x, y): 0..1.
float Dome(float x, float y, float cx, float cy, float r);
/// Brushed-metal tone, about 0.85..1.15, streaks along u (or v).
float Brushed(float u, float v, uint32_t seed, bool alongV = false);
/// Dirt mask 0..1 (1 = dirty) of coarse blotches and fine specks.
float Grime(float u, float v, uint32_t seed);
/// Diagonal hazard stripes: 1 on the yellow stripes, 0 on the black ones; `count` stripes per unit.
float HazardStripes(float u, float v, float count);
/// A soft circle mask: 1 inside radius r, fading over `soft`.
float Disc(float x, float y, float r, float soft);

} // namespace texgen

namespace texgen
{

/// Morvane's emblem at (x, y) in -1..1 (y up), `pixel` the size of a pixel in those units:
/// its colour with coverage in alpha.
Rgba Emblem(float x, float y, float pixel);

} // namespace texgen
