#pragma once

namespace tav
{

/// Quadratic ease-out of a normalised time s in [0, 1]: 1 - (1 - s)^2, in double precision.
float EaseOutQuad(double s);
/// Quadratic ease-in-out of a normalised time s in [0, 1]: 2s^2 below one half, mirrored above;
/// both halves meet at 0.5.
float EaseInOutQuad(double s);

} // namespace tav
