/*
 * Keeps a picture in memory as floating-point RGBA, resamples it, and converts it to and from
 * image files through FreeImage. Loading and saving both flip the rows, so row 0 is the top here
 * while FreeImage starts at the bottom. The resampling methods return new images and leave their
 * source untouched; enlarging goes through the bilinear Sample, shrinking averages whole pixels.
 * Failures are reported by value: Load gives back an empty image and Save returns false.
 */
#include "tools/texgen/Image.h"

#include <FreeImage.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace texgen
{

namespace
{

BYTE ToByte(float value)
{
    // The argument order matters for NaN: std::max returns its first argument when the comparison
    // fails, so NaN becomes 0. Rounding rather than truncating sends 0.5 to 128.
    const float clamped = std::min(1.0f, std::max(0.0f, value));
    return static_cast<BYTE>(std::lround(clamped * 255.0f));
}

std::string LowerExtension(const std::string& path)
{
    const size_t dot = path.find_last_of('.');
    std::string ext = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    // tolower is undefined for negative values, so each character is taken as unsigned char first.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

} // namespace

Image::Image(int width, int height, Rgba fill)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height, fill)
{
}

Rgba Image::Sample(float u, float v, bool wrap) const
{
    // Pixel centres lie at (x + 0.5) / width, hence the half pixel. With a width of 4, u = 0.375
    // gives exactly 1.0 and returns pixel 1 unblended. The image must not be empty.
    const float fx = u * m_width - 0.5f;
    const float fy = v * m_height - 0.5f;
    // floor is needed because a plain cast rounds towards zero: at u = 0, fx is -0.5 and the left
    // neighbour must be -1, not 0.
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0;
    const float ty = fy - y0;
    auto fetch = [&](int x, int y) -> const Rgba& {
        if (wrap)
        {
            // The remainder of a negative number is negative in C++, so the width is added and the
            // remainder taken again. For a width of 4, -1 becomes 3.
            x = ((x % m_width) + m_width) % m_width;
            y = ((y % m_height) + m_height) % m_height;
        }
        else
        {
            x = std::min(m_width - 1, std::max(0, x));
            y = std::min(m_height - 1, std::max(0, y));
        }
        return At(x, y);
    };
    const Rgba& a = fetch(x0, y0);
    const Rgba& b = fetch(x0 + 1, y0);
    const Rgba& c = fetch(x0, y0 + 1);
    const Rgba& d = fetch(x0 + 1, y0 + 1);
    auto lerp2 = [&](float pa, float pb, float pc, float pd) {
        return (pa * (1 - tx) + pb * tx) * (1 - ty) + (pc * (1 - tx) + pd * tx) * ty;
    };
    return Rgba{lerp2(a.r, b.r, c.r, d.r), lerp2(a.g, b.g, c.g, d.g), lerp2(a.b, b.b, c.b, d.b),
                lerp2(a.a, b.a, c.a, d.a)};
}

Image Image::Halved() const
{
    // An odd size rounds down, so a width of 5 gives 2 and the last column is not read. A side of
    // 1 stays 1, and the clamp below then counts its only pixel twice.
    const int w = std::max(1, m_width / 2);
    const int h = std::max(1, m_height / 2);
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            Rgba sum;
            // Alpha has to start from zero here, whatever a default Rgba holds, or the average
            // would come out too high.
            sum.a = 0.0f;
            int n = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                {
                    const int sx = std::min(m_width - 1, 2 * x + dx);
                    const int sy = std::min(m_height - 1, 2 * y + dy);
                    const Rgba& p = At(sx, sy);
                    sum.r += p.r;
                    sum.g += p.g;
                    sum.b += p.b;
                    sum.a += p.a;
                    ++n;
                }
            out.At(x, y) = Rgba{sum.r / n, sum.g / n, sum.b / n, sum.a / n};
        }
    return out;
}

Image Image::Resized(int width, int height) const
{
    Image out(width, height);
    const float sx = static_cast<float>(m_width) / width;
    const float sy = static_cast<float>(m_height) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Bilinear sampling is used only when neither side shrinks. If just one does, the box
            // filter handles both, reading at least one pixel along the enlarged side.
            if (sx <= 1.0f && sy <= 1.0f)
            {
                out.At(x, y) = Sample((x + 0.5f) / width, (y + 0.5f) / height, false);
                continue;
            }
            // Box filter over the source pixels this thumbnail pixel covers.
            const int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
            const int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
            Rgba sum;
            sum.a = 0.0f;
            int n = 0;
            for (int yy = y0; yy < std::min(y1, m_height); ++yy)
                for (int xx = x0; xx < std::min(x1, m_width); ++xx)
                {
                    const Rgba& p = At(xx, yy);
                    sum.r += p.r;
                    sum.g += p.g;
                    sum.b += p.b;
                    sum.a += p.a;
                    ++n;
                }
            if (n > 0)
                out.At(x, y) = Rgba{sum.r / n, sum.g / n, sum.b / n, sum.a / n};
        }
    return out;
}

bool Image::Save(const std::string& path, int bitsPerPixel, int jpegQuality, bool fullChroma) const
{
    // Every unsupported request is refused before the bitmap is allocated, so these early returns
    // have nothing to free. JPEG has no alpha channel and is accepted at 24 bits only.
    if (Empty() || (bitsPerPixel != 24 && bitsPerPixel != 32))
        return false;
    const std::string ext = LowerExtension(path);
    FREE_IMAGE_FORMAT fif = FIF_UNKNOWN;
    int options = 0;
    if (ext == "jpg" || ext == "jpeg")
    {
        if (bitsPerPixel != 24)
            return false;
        fif = FIF_JPEG;
        // The quality shares one integer with the flags. With fullChroma colour is stored at full
        // resolution; otherwise it is halved in both directions, which blurs fine colour detail.
        options = jpegQuality | JPEG_OPTIMIZE | (fullChroma ? JPEG_SUBSAMPLING_444 : JPEG_SUBSAMPLING_420);
    }
    else if (ext == "png")
    {
        fif = FIF_PNG;
        options = PNG_Z_BEST_SPEED;
    }
    else if (ext == "tga")
        fif = FIF_TARGA;
    else if (ext == "bmp")
        fif = FIF_BMP;
    else
        return false;

    FIBITMAP* bitmap = FreeImage_Allocate(m_width, m_height, bitsPerPixel);
    if (!bitmap)
        return false;
    const int bytes = bitsPerPixel / 8;
    for (int y = 0; y < m_height; ++y)
    {
        // FreeImage keeps the bottom row first.
        BYTE* row = FreeImage_GetScanLine(bitmap, m_height - 1 - y);
        for (int x = 0; x < m_width; ++x)
        {
            const Rgba& p = At(x, y);
            BYTE* px = row + x * bytes;
            // The FI_RGBA constants follow the platform's byte order, so the channels must not be
            // written by fixed position.
            px[FI_RGBA_RED] = ToByte(p.r);
            px[FI_RGBA_GREEN] = ToByte(p.g);
            px[FI_RGBA_BLUE] = ToByte(p.b);
            if (bytes == 4)
                px[FI_RGBA_ALPHA] = ToByte(p.a);
        }
    }
    // FreeImage's PNG writer stores an alpha channel that is opaque everywhere as plain RGB, yet
    // these files are read as 32-bit: one corner texel one step short of opaque keeps the channel.
    if (bytes == 4 && fif == FIF_PNG && FreeImage_GetColorType(bitmap) == FIC_RGB)
        FreeImage_GetScanLine(bitmap, 0)[FI_RGBA_ALPHA] = 254;
    const bool ok = FreeImage_Save(fif, bitmap, path.c_str(), options) != 0;
    FreeImage_Unload(bitmap);
    return ok;
}

Image Image::Load(const std::string& path)
{
    FREE_IMAGE_FORMAT fif = FreeImage_GetFileType(path.c_str(), 0);
    // The file's content is tried first and its name second, since formats such as TGA have no
    // signature to recognise.
    if (fif == FIF_UNKNOWN)
        fif = FreeImage_GetFIFFromFilename(path.c_str());
    if (fif == FIF_UNKNOWN)
        return Image();
    FIBITMAP* loaded = FreeImage_Load(fif, path.c_str(), 0);
    if (!loaded)
        return Image();
    FIBITMAP* rgba = FreeImage_ConvertTo32Bits(loaded);
    // The conversion returns a separate bitmap, so the first one is released at once, before the
    // result is checked. That way a failed conversion leaks nothing.
    FreeImage_Unload(loaded);
    if (!rgba)
        return Image();
    const int w = static_cast<int>(FreeImage_GetWidth(rgba));
    const int h = static_cast<int>(FreeImage_GetHeight(rgba));
    Image out(w, h);
    for (int y = 0; y < h; ++y)
    {
        const BYTE* row = FreeImage_GetScanLine(rgba, h - 1 - y);
        for (int x = 0; x < w; ++x)
        {
            const BYTE* px = row + 4 * x;
            // Dividing by 255 mirrors ToByte, so an 8-bit value that is loaded and saved again
            // without loss in the format comes back unchanged.
            out.At(x, y) = Rgba{px[FI_RGBA_RED] / 255.0f, px[FI_RGBA_GREEN] / 255.0f, px[FI_RGBA_BLUE] / 255.0f,
                                px[FI_RGBA_ALPHA] / 255.0f};
        }
    }
    FreeImage_Unload(rgba);
    return out;
}

} // namespace texgen
