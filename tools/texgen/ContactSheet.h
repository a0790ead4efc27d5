#pragma once

#include <string>

namespace texgen
{

/// Writes one PNG showing every generated texture small with its file name (cube maps as an
/// unfolded cross, mipmap chains by their level 0, alpha over a checkerboard, fonts larger).
bool WriteContactSheet(const std::string& outPath, const std::string& dataDir);

} // namespace texgen
