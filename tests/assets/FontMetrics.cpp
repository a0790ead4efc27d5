/*
 * Writes the numbers it is given without checking them, so tests can describe impossible grids,
 * such as a cell width of 0, as easily as sound ones.
 */
#include "tests/assets/FontMetrics.h"

namespace tav
{

std::string MakeFontMetrics(int imageWidth, int imageHeight, int cellWidth, int cellHeight, int startChar,
                            const std::vector<int>& widths, const std::string& lineEnd)
{
    std::string text;
    auto line = [&](const std::string& key, int value) { text += key + "," + std::to_string(value) + lineEnd; };
    line("Image Width", imageWidth);
    line("Image Height", imageHeight);
    line("Cell Width", cellWidth);
    line("Cell Height", cellHeight);
    line("Start Char", startChar);
    line("Font Name", 0);
    line("Font Height", 2048);
    line("Font Width (0 is default)", 100);
    for (int code = 0; code < startChar; ++code)
        line("Char " + std::to_string(code) + " Base Width", 0);
    for (size_t i = 0; i < widths.size(); ++i)
        line("Char " + std::to_string(startChar + static_cast<int>(i)) + " Base Width", widths[i]);
    return text;
}

} // namespace tav
