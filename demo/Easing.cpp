/*
 * Maps normalised time to eased progress along quadratic curves; the input is not clamped.
 */
#include "demo/Easing.h"

namespace tav
{

float EaseOutQuad(double s)
{
    const double rest = 1.0 - s;
    return static_cast<float>(1.0 - rest * rest);
}

float EaseInOutQuad(double s)
{
    if (s < 0.5)
    {
        const double doubled = 2.0 * s;
        return static_cast<float>(doubled * doubled * 0.5);
    }
    // s = 0.75 gives x = 0.5 and a result of 0.875.
    const double x = 1.0 - 2.0 * (s - 0.5);
    return static_cast<float>((1.0 - x * x) * 0.5 + 0.5);
}

} // namespace tav
