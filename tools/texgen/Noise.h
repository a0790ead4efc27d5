#pragma once

#include <cstdint>

namespace texgen
{

/// A 32-bit integer hash of a lattice point and a seed (the only source of randomness of the
/// generator, so the same seed always gives the same picture).
uint32_t Hash(int32_t x, int32_t y, int32_t z, uint32_t seed);
/// Hash mapped to 0..1.
float Hash01(int32_t x, int32_t y, int32_t z, uint32_t seed);

/// Tileable 2D value noise, 0..1: `period` lattice cells across one unit of u and v.
float ValueNoise(float u, float v, int period, uint32_t seed);
/// Tileable value noise with its own number of cells across u and across v (streaks, grain).
float ValueNoise(float u, float v, int periodU, int periodV, uint32_t seed);
/// Tileable fractal sum of value noise, roughly 0..1; each octave doubles the period.
float Fbm(float u, float v, int period, int octaves, uint32_t seed, float gain = 0.5f);
/// 3D value noise, 0..1, not tiled (the sky is sampled by direction).
float Noise3(float x, float y, float z, uint32_t seed);
/// 3D fractal sum, roughly 0..1.
float Fbm3(float x, float y, float z, int octaves, uint32_t seed, float gain = 0.5f);

/// Nearest and second-nearest feature point of tileable cellular noise.
struct CellSample
{
    float f1 = 0.0f;  ///< distance to the nearest point, in cells
    float f2 = 0.0f;  ///< distance to the second nearest
    uint32_t id = 0;  ///< hash of the nearest cell
};
CellSample Cellular(float u, float v, int period, uint32_t seed);

/// A small deterministic generator (SplitMix64) for scattering shapes.
class Random
{
public:
    explicit Random(uint64_t seed) : m_state(seed) {}
    uint32_t Next();
    /// Uniform in [lo, hi).
    float Uniform(float lo, float hi);

private:
    uint64_t m_state;
};

} // namespace texgen
