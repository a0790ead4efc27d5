#pragma once

#include <string>
#include <vector>

namespace texgen
{

/// One pixel, each channel 0..1 (colour channels as they are stored, i.e. sRGB for colour maps).
struct Rgba
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};

/// A floating-point RGBA picture, row 0 at the top (as a person looks at it).
class Image
{
public:
    Image() = default;
    Image(int width, int height, Rgba fill = Rgba{});

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Empty() const { return m_width == 0 || m_height == 0; }

    Rgba& At(int x, int y) { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    const Rgba& At(int x, int y) const { return m_pixels[static_cast<size_t>(y) * m_width + x]; }
    /// Bilinear sample at (u, v) in 0..1 over the whole picture, wrapping or clamping at the edges.
    Rgba Sample(float u, float v, bool wrap) const;

    /// Half the size in each direction (at least 1), each pixel the mean of its 2x2 (or 2x1) block.
    Image Halved() const;
    /// A box- or bilinear-filtered copy of another size, for thumbnails.
    Image Resized(int width, int height) const;

    /// Writes the picture with FreeImage, the format taken from the extension (jpg, png, tga, bmp),
    /// with 24 or 32 bits per pixel. JPEG quality 0..100 (normal maps keep full chroma).
    bool Save(const std::string& path, int bitsPerPixel, int jpegQuality = 92, bool fullChroma = false) const;
    /// Reads any image FreeImage can decode; empty on failure.
    static Image Load(const std::string& path);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<Rgba> m_pixels;
};

} // namespace texgen
