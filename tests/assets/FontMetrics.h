#pragma once

#include <string>
#include <vector>

namespace tav
{

/// The text of a font metrics file: the eight header lines, one ignored line per code below
/// the start character, then one width line per glyph (`widths`), each "key,value".
std::string MakeFontMetrics(int imageWidth, int imageHeight, int cellWidth, int cellHeight, int startChar,
                            const std::vector<int>& widths, const std::string& lineEnd = "\n");

} // namespace tav
