#pragma once

#include "tools/texgen/Image.h"

#include <string>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace texgen
{

/// The DejaVu faces the generator draws with.
extern const char* const kSansFont;
extern const char* const kSansBoldFont;
extern const char* const kMonoBoldFont;

/// Maps a byte of the demo's 8-bit code page to Unicode (Latin-1, with the euro sign at 0x80).
unsigned CodePageToUnicode(unsigned char byte);

/// One FreeType face; rasterises lines of text into white pictures with coverage in alpha.
class TextRaster
{
public:
    explicit TextRaster(const std::string& fontFile);
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    bool IsOpen() const { return m_face != nullptr; }
    FT_Face Face() const { return m_face; }
    /// A line of 8-bit text at a pixel size: as wide as its advances, ascender to descender high.
    Image Line(const std::string& text, int pixelSize) const;

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

/// A coverage picture placed on a texture: centred at (u, v), `height` of the texture high,
/// its width following the picture's aspect ratio (times `stretch`).
class Decal
{
public:
    Decal() = default;
    Decal(Image mask, float u, float v, float height, float aspect, float stretch = 1.0f);
    /// Alpha of the mask at a texture point, 0 outside.
    float Coverage(float u, float v) const;

private:
    Image m_mask;
    float m_u0 = 0, m_v0 = 0, m_u1 = 0, m_v1 = 0;
};

} // namespace texgen
