#pragma once

#include <string>

namespace tav
{

/// Writes a font fixture in the layout the Font loader reads (a 1024 x 1024 32-bit atlas of
/// 64-pixel cells, glyph of code c in cell c - 32 from the top-left, white with coverage in
/// alpha, and its metrics file) for the printable ASCII codes, rendered from a DejaVu face.
/// Answers false when the face cannot be read or a file cannot be written.
bool WriteTestFontAtlas(const std::string& atlasPath, const std::string& metricsPath);

} // namespace tav
