/*
 * Compares pictures byte by byte or boils one down to a single number.
 */
#include "tests/support/PictureCompare.h"

#include <cstdlib>

namespace tav
{

bool LevelsNear(const uint8_t* a, const uint8_t* b, size_t channels, int tolerance)
{
    for (size_t c = 0; c < channels; ++c)
        if (std::abs(static_cast<int>(a[c]) - static_cast<int>(b[c])) > tolerance)
            return false;
    return true;
}

double MeanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    // The sum stops at the shorter picture but is divided by a's size: {10, 20} against {13} gives
    // 3 / 2 = 1.5.
    return a.empty() ? 0.0 : sum / static_cast<double>(a.size());
}

uint64_t Checksum(const std::vector<uint8_t>& picture)
{
    // Each byte goes in before the multiply, which wraps modulo 2^64, so byte order counts. An
    // empty picture returns this start value.
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t byte : picture)
        hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

} // namespace tav
