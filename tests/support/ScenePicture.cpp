/*
 * Holds the picture operations behind the frame comparisons: reducing, laying out side by side,
 * PNG input and output, and measuring a difference. Pixels are addressed as (y * width + x) * 3 +
 * channel throughout, with no row padding. Failures come back as an empty picture, false or the
 * largest difference, so callers check the result rather than catch an error.
 */
#include "tests/support/ScenePicture.h"

#include "engine/Log.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstdlib>

namespace tav
{

ScenePicture ScenePicture::Reduced(int factor) const
{
    ScenePicture reduced;
    // A factor that does not divide both sides, or a buffer that does not fit the size, gives an
    // empty picture; 1280 x 720 by 2 gives 640 x 360.
    if (factor <= 0 || width % factor != 0 || height % factor != 0 ||
        rgb.size() != static_cast<size_t>(width) * height * 3)
        return reduced;
    reduced.width = width / factor;
    reduced.height = height / factor;
    reduced.rgb.resize(static_cast<size_t>(reduced.width) * reduced.height * 3);
    const int count = factor * factor;
    for (int y = 0; y < reduced.height; ++y)
        for (int x = 0; x < reduced.width; ++x)
            for (int c = 0; c < 3; ++c)
            {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                {
                    // Start of the block's line dy in the source: with width 8, factor 2, x = 3, y
                    // = 1 and dy = 1 it is (3 * 8 + 6) * 3 = 90.
                    const uint8_t* row = &rgb[(static_cast<size_t>(y * factor + dy) * width + x * factor) * 3];
                    for (int dx = 0; dx < factor; ++dx)
                        sum += row[dx * 3 + c];
                }
                // Adding half the count rounds to nearest: for a 2 x 2 block a sum of 2 gives (2 +
                // 2) / 4 = 1, and a sum of 1 gives 0.
                reduced.rgb[(static_cast<size_t>(y) * reduced.width + x) * 3 + c] =
                    static_cast<uint8_t>((sum + count / 2) / count);
            }
    return reduced;
}

ScenePicture ScenePicture::SideBySide(const ScenePicture& reference, const ScenePicture& picture, int gain)
{
    ScenePicture side;
    // Each of the three panels has the larger width and height, so pictures of different sizes
    // still fit.
    const int w = std::max(reference.width, picture.width);
    const int h = std::max(reference.height, picture.height);
    side.width = 3 * w;
    side.height = h;
    side.rgb.assign(static_cast<size_t>(side.width) * h * 3, 0);
    // Reads black outside a picture, so an area that only one picture has shows up in the
    // difference panel.
    auto at = [](const ScenePicture& p, int x, int y, int c) -> int
    {
        if (x >= p.width || y >= p.height)
            return 0;
        return p.rgb[(static_cast<size_t>(y) * p.width + x) * 3 + c];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
            {
                const int a = at(reference, x, y, c);
                const int b = at(picture, x, y, c);
                uint8_t* row = &side.rgb[static_cast<size_t>(y) * side.width * 3];
                row[x * 3 + c] = static_cast<uint8_t>(a);
                row[(w + x) * 3 + c] = static_cast<uint8_t>(b);
                // Clamped before the cast, which would otherwise wrap: at gain 8 a difference of 3
                // gives 24, and one of 32 gives 256, stored as 255.
                row[(2 * w + x) * 3 + c] = static_cast<uint8_t>(std::min(255, gain * std::abs(a - b)));
            }
    return side;
}

bool ScenePicture::WritePng(const std::string& path) const
{
    // The loop below reads width * height * 3 bytes, so a buffer of another size is refused before
    // anything is allocated.
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3)
        return false;
    FIBITMAP* image = FreeImage_Allocate(width, height, 24);
    if (!image)
        return false;
    // FreeImage keeps its rows bottom first too, in BGR order.
    for (int y = 0; y < height; ++y)
    {
        // FreeImage pads its rows to a multiple of 4 bytes (5 pixels take 16, not 15), so each
        // row's start is asked for instead of computed.
        BYTE* row = FreeImage_GetScanLine(image, y);
        for (int x = 0; x < width; ++x)
        {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            row[x * 3 + FI_RGBA_RED] = p[0];
            row[x * 3 + FI_RGBA_GREEN] = p[1];
            row[x * 3 + FI_RGBA_BLUE] = p[2];
        }
    }
    const bool written = FreeImage_Save(FIF_PNG, image, path.c_str(), PNG_Z_BEST_COMPRESSION) != 0;
    // Released whether or not the save worked.
    FreeImage_Unload(image);
    if (!written)
        LogError("ScenePicture: could not write '%s'", path.c_str());
    return written;
}

ScenePicture ScenePicture::LoadPng(const std::string& path)
{
    ScenePicture picture;
    FIBITMAP* loaded = FreeImage_Load(FIF_PNG, path.c_str(), 0);
    if (!loaded)
        return picture;
    // The conversion makes a new bitmap and leaves the loaded one alone, so each needs its own
    // unload. It brings palette, grey and alpha images to the three channels read below.
    FIBITMAP* image = FreeImage_ConvertTo24Bits(loaded);
    FreeImage_Unload(loaded);
    if (!image)
        return picture;
    picture.width = static_cast<int>(FreeImage_GetWidth(image));
    picture.height = static_cast<int>(FreeImage_GetHeight(image));
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
    for (int y = 0; y < picture.height; ++y)
    {
        const BYTE* row = FreeImage_GetScanLine(image, y);
        for (int x = 0; x < picture.width; ++x)
        {
            uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            p[0] = row[x * 3 + FI_RGBA_RED];
            p[1] = row[x * 3 + FI_RGBA_GREEN];
            p[2] = row[x * 3 + FI_RGBA_BLUE];
        }
    }
    FreeImage_Unload(image);
    return picture;
}

PictureDifference PictureDifference::Of(const ScenePicture& a, const ScenePicture& b, int level)
{
    PictureDifference difference;
    // Two empty pictures also count as wholly different, so a reference that failed to load cannot
    // pass as a match.
    if (!a.SameSize(b) || a.rgb.size() != b.rgb.size() || a.rgb.empty())
    {
        difference.mean = 255.0;
        difference.sharePercent = 100.0;
        difference.maximum = 255;
        return difference;
    }
    double sum = 0.0;
    size_t over = 0;
    for (size_t i = 0; i < a.rgb.size(); i += 3)
    {
        // A pixel counts once, however many of its channels are over; a difference equal to level
        // is not over.
        bool pixelOver = false;
        for (size_t c = 0; c < 3; ++c)
        {
            const int d = std::abs(static_cast<int>(a.rgb[i + c]) - static_cast<int>(b.rgb[i + c]));
            sum += d;
            difference.maximum = std::max(difference.maximum, d);
            pixelOver = pixelOver || d > level;
        }
        over += pixelOver ? 1 : 0;
    }
    // The mean is per channel, the share per pixel: two pixels, one off by 3, 0 and 9 and the
    // other equal, at level 4 give mean 12 / 6 = 2, share 50 and maximum 9.
    difference.mean = sum / static_cast<double>(a.rgb.size());
    difference.sharePercent = 100.0 * static_cast<double>(over) / static_cast<double>(a.rgb.size() / 3);
    return difference;
}

} // namespace tav
