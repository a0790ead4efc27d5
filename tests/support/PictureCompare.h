#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tav
{

/// Whether each of the first `channels` levels of a and b is at most `tolerance` apart.
bool LevelsNear(const uint8_t* a, const uint8_t* b, size_t channels, int tolerance);

/// The mean absolute difference of two pictures' levels (over the size of a; 0 for an empty a).
double MeanDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);
/// FNV-1a of a picture's bytes: frames compared to the byte without keeping them.
uint64_t Checksum(const std::vector<uint8_t>& picture);

} // namespace tav
