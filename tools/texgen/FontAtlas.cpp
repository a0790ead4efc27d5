// Glyph atlases and metrics files of the three fonts.
//
// Layout read by the font loader: a 1024x1024 32-bit atlas of 64-pixel cells in a 16x16 grid,
// glyph i = code c - 32 (the start character) in cell i: column i % 16, row i / 16 (row 0 at the
// top of the picture, so the space is the top-left cell), every glyph
// white with its coverage in alpha, its pen origin at the cell's left edge. The metrics file has
// eight header lines, one ignored line per code below the start character 32, then the advance
// in pixels of each code 32..255: 264 lines, each "key,value".
#include "tools/texgen/Output.h"
#include "tools/texgen/TextRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <string>

namespace texgen
{

namespace
{

constexpr int kAtlasSize = 1024;
constexpr int kCell = 64;
constexpr int kStartChar = 32;
// The text layout reads 0.1 cell beyond each advance, so glyphs keep clear of the next cell.
constexpr int kMaxInk = kCell - 7;

// Codes without a glyph in the code page: DEL and the C1 controls (0x80 is the euro sign).
bool HasGlyph(int code) { return code >= kStartChar && code != 0x7F && !(code > 0x80 && code < 0xA0); }

struct GlyphBox
{
    int advance = 0; ///< pen advance in pixels, the metrics file's width
    int right = 0;   ///< last inked column + 1
    int shift = 0; ///< moves a glyph that starts left of its origin into the cell
    int top = 0, bottom = 0;
};

bool Measure(FT_Face face, int code, GlyphBox& box)
{
    if (FT_Load_Char(face, CodePageToUnicode(static_cast<unsigned char>(code)), FT_LOAD_RENDER) != 0)
        return false;
    const FT_GlyphSlot g = face->glyph;
    box.advance = static_cast<int>((g->advance.x + 32) >> 6);
    box.shift = std::max(0, -g->bitmap_left);
    box.top = g->bitmap_top;
    box.bottom = static_cast<int>(g->bitmap.rows) - g->bitmap_top;
    box.advance += box.shift;
    box.right = box.shift + g->bitmap_left + static_cast<int>(g->bitmap.width);
    return true;
}

// The largest pixel size at which every glyph fits its cell.
int ChooseSize(FT_Face face, int& baseline)
{
    for (int size = 60; size > 8; --size)
    {
        FT_Set_Pixel_Sizes(face, 0, size);
        int maxTop = 0, maxBottom = 0;
        bool fits = true;
        for (int code = kStartChar; code < 256 && fits; ++code)
        {
            GlyphBox box;
            if (!HasGlyph(code) || !Measure(face, code, box))
                continue;
            maxTop = std::max(maxTop, box.top);
            maxBottom = std::max(maxBottom, box.bottom);
            // The text quad of a glyph reaches 0.1 cell past its advance.
            fits = box.advance <= kMaxInk && box.right <= std::min(kCell, box.advance + 6);
        }
        if (fits && maxTop + maxBottom <= kCell - 2)
        {
            baseline = 1 + maxTop;
            return size;
        }
    }
    baseline = kCell - 12;
    return 8;
}

void MakeFont(Output& out, const char* fontFile, const std::string& name, const std::string& faceName)
{
    TextRaster raster(fontFile);
    if (!raster.IsOpen())
    {
        out.Fail(std::string("cannot open the font ") + fontFile);
        return;
    }
    FT_Face face = raster.Face();
    int baseline = 0;
    const int size = ChooseSize(face, baseline);
    FT_Set_Pixel_Sizes(face, 0, size);

    Image atlas(kAtlasSize, kAtlasSize, Rgba{1, 1, 1, 0});
    int widths[256] = {};
    int widest = 0;
    for (int code = kStartChar; code < 256; ++code)
    {
        GlyphBox box;
        if (!HasGlyph(code) || !Measure(face, code, box))
            continue;
        widths[code] = box.advance;
        widest = std::max(widest, box.advance);
        const FT_GlyphSlot g = face->glyph;
        const int cellX = ((code - kStartChar) % 16) * kCell;
        const int cellY = ((code - kStartChar) / 16) * kCell;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col)
            {
                const int x = box.shift + g->bitmap_left + static_cast<int>(col);
                const int y = baseline - g->bitmap_top + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= kCell || y >= kCell)
                    continue;
                atlas.At(cellX + x, cellY + y).a = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0f;
            }
    }

    std::string csv;
    auto line = [&csv](const std::string& key, int value) { csv += key + "," + std::to_string(value) + "\n"; };
    line("Image Width", kAtlasSize);
    line("Image Height", kAtlasSize);
    line("Cell Width", kCell);
    line("Cell Height", kCell);
    line("Start Char", kStartChar);
    csv += "Font Name," + faceName + "\n";
    line("Font Height", size);
    line("Font Width", widest);
    for (int code = 0; code < 256; ++code)
        line("Char " + std::to_string(code) + " Base Width", widths[code]);

    out.WriteImage("fonts/" + name + ".tga", atlas);
    out.WriteText("fonts/" + name + ".csv", csv);
}

} // namespace

void AddFontJobs(std::vector<Job>& jobs)
{
    jobs.push_back({"font Arial2", 3, [](Output& o) { MakeFont(o, kSansFont, "Arial2", "DejaVu Sans"); }});
    jobs.push_back({"font Arial2b", 3, [](Output& o) { MakeFont(o, kSansBoldFont, "Arial2b", "DejaVu Sans Bold"); }});
    jobs.push_back(
        {"font consolaB", 3, [](Output& o) { MakeFont(o, kMonoBoldFont, "consolaB", "DejaVu Sans Mono Bold"); }});
}

} // namespace texgen
