/*
 * Rasterises text with FreeType into white pictures whose alpha is the glyph coverage, and places
 * such pictures on a texture. A TextRaster holds one library and one face for its lifetime, and
 * Line draws with them. A Decal takes over a mask, fixes its rectangle in texture coordinates
 * once, and then answers coverage queries point by point.
 */
#include "tools/texgen/TextRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace texgen
{

const char* const kSansFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kSansBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const kMonoBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

unsigned CodePageToUnicode(unsigned char byte)
{
    return byte == 0x80 ? 0x20ACu : byte;
}

TextRaster::TextRaster(const std::string& fontFile)
{
    if (FT_Init_FreeType(&m_library) != 0)
    {
        // Null handles tell the destructor what there is to release, and a null face makes Line
        // return an empty picture.
        m_library = nullptr;
        return;
    }
    if (FT_New_Face(m_library, fontFile.c_str(), 0, &m_face) != 0)
        m_face = nullptr;
}

TextRaster::~TextRaster()
{
    // The face goes first, because closing the library also destroys the faces it still owns.
    if (m_face)
        FT_Done_Face(m_face);
    if (m_library)
        FT_Done_FreeType(m_library);
}

Image TextRaster::Line(const std::string& text, int pixelSize) const
{
    if (!m_face)
        return Image();
    // This changes the shared face although Line is const, so one TextRaster must not draw from
    // two threads at once.
    FT_Set_Pixel_Sizes(m_face, 0, pixelSize);
    // FreeType metrics are in 1/64 pixel, and the shift rounds down. The descender is negative, so
    // -200 becomes -4 and then 4 rows below the baseline.
    const int ascender = static_cast<int>(m_face->size->metrics.ascender >> 6);
    const int descender = static_cast<int>(-(m_face->size->metrics.descender >> 6));
    int width = 0;
    for (unsigned char c : text)
        if (FT_Load_Char(m_face, CodePageToUnicode(c), FT_LOAD_DEFAULT) == 0)
            width += static_cast<int>(m_face->glyph->advance.x >> 6);
    // At least 1x1, even for an empty text.
    Image out(std::max(1, width), std::max(1, ascender + descender), Rgba{1, 1, 1, 0});
    int pen = 0;
    for (unsigned char c : text)
    {
        if (FT_Load_Char(m_face, CodePageToUnicode(c), FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot g = m_face->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col)
            {
                const int x = pen + g->bitmap_left + static_cast<int>(col);
                // The baseline lies at row ascender: with ascender 15 and bitmap_top 12, the glyph
                // starts at row 3.
                const int y = ascender - g->bitmap_top + static_cast<int>(row);
                // Glyphs may reach outside their advance box, for example with a negative
                // bitmap_left, so they are clipped.
                if (x < 0 || y < 0 || x >= out.Width() || y >= out.Height())
                    continue;
                const float a = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0f;
                // Taking the maximum keeps a neighbour's ink where glyph boxes overlap.
                out.At(x, y).a = std::max(out.At(x, y).a, a);
            }
        pen += static_cast<int>(g->advance.x >> 6);
    }
    return out;
}

Decal::Decal(Image mask, float u, float v, float height, float aspect, float stretch) : m_mask(std::move(mask))
{
    if (m_mask.Empty())
        return;
    // A 200x50 mask with height 0.1 on a texture of aspect 2 gets width 0.1 * 4 / 2 = 0.2; centred
    // at u = 0.5 it covers 0.4 to 0.6.
    const float width = height * m_mask.Width() / m_mask.Height() / aspect * stretch;
    m_u0 = u - width * 0.5f;
    m_u1 = u + width * 0.5f;
    m_v0 = v - height * 0.5f;
    m_v1 = v + height * 0.5f;
}

float Decal::Coverage(float u, float v) const
{
    if (m_mask.Empty() || u < m_u0 || u > m_u1 || v < m_v0 || v > m_v1)
        return 0.0f;
    return m_mask.Sample((u - m_u0) / (m_u1 - m_u0), (v - m_v0) / (m_v1 - m_v0), false).a;
}

} // namespace texgen
