/*
 * Builds a font atlas for tests by drawing character codes 32 to 126 into a grid of square cells,
 * then saves it as a TGA image with a text file of character widths. FreeType fills a pixel buffer
 * and a width table, FreeImage writes the buffer, and the metrics follow only if the image was
 * saved.
 */
#include "tests/effects/TestFontAtlas.h"

#include <FreeImage.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <fstream>
#include <vector>

namespace tav
{

namespace
{
constexpr int ATLAS = 1024;
// 1024 / 64 gives 16 cells per row; the cell arithmetic below uses that 16 literally, so they must
// change together.
constexpr int CELL = 64;
constexpr int START = 32;
constexpr int BASELINE = 50; // pixels below the cell's top edge
const char* const FACE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
} // namespace

bool WriteTestFontAtlas(const std::string& atlasPath, const std::string& metricsPath)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    if (FT_New_Face(library, FACE, 0, &face) != 0)
    {
        FT_Done_FreeType(library);
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, 48);

    // Top-down BGRA rows; flipped into FreeImage's bottom-up order when written.
    std::vector<unsigned char> pixels(size_t(4) * ATLAS * ATLAS, 0);
    // White everywhere with alpha 0: glyph coverage goes into alpha alone, so soft edges blend
    // without a dark fringe.
    for (size_t i = 0; i < pixels.size(); i += 4)
        pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
    std::vector<int> widths(256, 0);
    for (int code = START; code < 127; ++code)
    {
        // A glyph that fails to load leaves its cell empty and its width 0.
        if (FT_Load_Char(face, FT_ULong(code), FT_LOAD_RENDER) != 0)
            continue;
        FT_GlyphSlot g = face->glyph;
        // The advance is in 1/64 pixels: 1920 becomes 30.
        widths[code] = int(g->advance.x >> 6);
        // Code 65 is cell 33: column 1, row 2, so its corner lies at (64, 128).
        int cell = code - START;
        int cellX = (cell % 16) * CELL;
        int cellY = (cell / 16) * CELL;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
        {
            for (unsigned col = 0; col < g->bitmap.width; ++col)
            {
                int x = g->bitmap_left + int(col);
                int y = BASELINE - g->bitmap_top + int(row);
                // Clipped so that no glyph spills into a neighbouring cell.
                if (x < 0 || x >= CELL || y < 0 || y >= CELL)
                    continue;
                pixels[4 * size_t((cellY + y) * ATLAS + cellX + x) + 3] = g->bitmap.buffer[row * g->bitmap.pitch + col];
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    FIBITMAP* image = FreeImage_Allocate(ATLAS, ATLAS, 32);
    if (image == nullptr)
        return false;
    for (int y = 0; y < ATLAS; ++y)
        std::memcpy(FreeImage_GetScanLine(image, ATLAS - 1 - y), &pixels[4 * size_t(y) * ATLAS], 4 * ATLAS);
    bool saved = FreeImage_Save(FIF_TARGA, image, atlasPath.c_str()) != 0;
    FreeImage_Unload(image);
    if (!saved)
        return false;

    std::ofstream metrics(metricsPath);
    metrics << "Image Width," << ATLAS << "\nImage Height," << ATLAS << "\nCell Width," << CELL << "\nCell Height,"
            << CELL << "\nStart Char," << START << "\nFont Name,test\nFont Height," << 48 << "\nFont Width," << 0
            << "\n";
    for (int code = 0; code < 256; ++code)
        metrics << "Char " << code << " Base Width," << widths[code] << "\n";
    return bool(metrics);
}

} // namespace tav
