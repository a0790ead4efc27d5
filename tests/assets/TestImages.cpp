#include "tests/assets/TestImages.h"

#include "tests/support/TestPaths.h"

#include <FreeImage.h>
#include <GL/glew.h>

#include <fstream>
#include <iterator>

namespace tav
{

namespace
{
FREE_IMAGE_FORMAT FormatFor(const std::string& path, bool asPng)
{
    if (asPng)
        return FIF_PNG;
    FREE_IMAGE_FORMAT fif = FreeImage_GetFIFFromFilename(path.c_str());
    return fif == FIF_UNKNOWN ? FIF_PNG : fif;
}
} // namespace

bool WriteTestImage(const std::string& path, int width, int height, int bpp, const std::vector<TestPixel>& pixels,
                    bool asPng)
{
    if (static_cast<int>(pixels.size()) != width * height || (bpp != 24 && bpp != 32))
        return false;
    FIBITMAP* image = FreeImage_Allocate(width, height, bpp);
    if (image == nullptr)
        return false;
    const int bytes = bpp / 8;
    for (int y = 0; y < height; ++y)
    {
        BYTE* line = FreeImage_GetScanLine(image, y);
        for (int x = 0; x < width; ++x)
        {
            const TestPixel& p = pixels[static_cast<size_t>(y * width + x)];
            line[x * bytes + FI_RGBA_RED] = p.r;
            line[x * bytes + FI_RGBA_GREEN] = p.g;
            line[x * bytes + FI_RGBA_BLUE] = p.b;
            if (bytes == 4)
                line[x * bytes + FI_RGBA_ALPHA] = p.a;
        }
    }
    BOOL ok = FreeImage_Save(FormatFor(path, asPng), image, path.c_str(), 0);
    FreeImage_Unload(image);
    return ok == TRUE;
}

bool WriteIndexedTestImage(const std::string& path, int width, int height, const std::vector<TestPixel>& palette,
                           const std::vector<uint8_t>& indices)
{
    if (static_cast<int>(indices.size()) != width * height || palette.empty() || palette.size() > 256)
        return false;
    FIBITMAP* image = FreeImage_Allocate(width, height, 8);
    if (image == nullptr)
        return false;
    RGBQUAD* entries = FreeImage_GetPalette(image);
    for (unsigned i = 0; i < 256; ++i)
    {
        const TestPixel& p = palette[i < palette.size() ? i : 0];
        entries[i].rgbRed = p.r;
        entries[i].rgbGreen = p.g;
        entries[i].rgbBlue = p.b;
        entries[i].rgbReserved = 0;
    }
    for (int y = 0; y < height; ++y)
    {
        BYTE* line = FreeImage_GetScanLine(image, y);
        for (int x = 0; x < width; ++x)
            line[x] = indices[static_cast<size_t>(y * width + x)];
    }
    BOOL ok = FreeImage_Save(FormatFor(path, false), image, path.c_str(), 0);
    FreeImage_Unload(image);
    return ok == TRUE;
}

bool WriteRgb16TestImage(const std::string& path, int width, int height, const std::vector<TestPixel>& pixels)
{
    if (static_cast<int>(pixels.size()) != width * height)
        return false;
    FIBITMAP* image = FreeImage_AllocateT(FIT_RGB16, width, height);
    if (image == nullptr)
        return false;
    for (int y = 0; y < height; ++y)
    {
        FIRGB16* line = reinterpret_cast<FIRGB16*>(FreeImage_GetScanLine(image, y));
        for (int x = 0; x < width; ++x)
        {
            const TestPixel& p = pixels[static_cast<size_t>(y * width + x)];
            line[x].red = static_cast<WORD>(p.r * 257);
            line[x].green = static_cast<WORD>(p.g * 257);
            line[x].blue = static_cast<WORD>(p.b * 257);
        }
    }
    BOOL ok = FreeImage_Save(FIF_PNG, image, path.c_str(), 0);
    FreeImage_Unload(image);
    return ok == TRUE;
}

bool WriteSolidTestImage(const std::string& path, int width, int height, TestPixel color, int bpp)
{
    return WriteTestImage(path, width, height, bpp, std::vector<TestPixel>(static_cast<size_t>(width * height), color));
}

std::vector<TestPixel> ReadTexturePixels(unsigned target, int level, int width, int height)
{
    std::vector<TestPixel> pixels(static_cast<size_t>(width * height), TestPixel{0, 0, 0, 0});
    GLint previous = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &previous);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(target, level, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, previous);
    return pixels;
}

std::string GeneratedFileBytes(const std::string& generated, std::initializer_list<std::pair<size_t, uint16_t>> values)
{
    std::ifstream in(DataDir() + "/" + generated, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& [at, value] : values)
    {
        if (at + 1 >= bytes.size())
            return {};
        bytes[at] = static_cast<char>(value & 0xFF);
        bytes[at + 1] = static_cast<char>(value >> 8);
    }
    return bytes;
}

std::string WithTargaAreas(const std::string& tga, size_t gap, bool developer, bool extension)
{
    auto putLittle32 = [](std::string& bytes, size_t at, size_t value)
    {
        for (size_t i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    const size_t footer = tga.size() - 26;
    std::string tail = tga.substr(footer);
    std::string areas(gap, '\x55');
    if (developer)
    {
        const size_t field = footer + gap;
        areas += "dev!";
        std::string directory(2 + 10, '\0');
        directory[0] = 1;                       // one tag
        directory[2] = static_cast<char>(0x10); // tag number 0x8010
        directory[3] = static_cast<char>(0x80);
        putLittle32(directory, 4, field);
        putLittle32(directory, 8, 4);
        putLittle32(tail, 4, footer + areas.size());
        areas += directory;
    }
    if (extension)
    {
        std::string area(495, '\0');
        area[0] = static_cast<char>(495 & 0xFF);
        area[1] = static_cast<char>(495 >> 8);
        putLittle32(tail, 0, footer + areas.size());
        areas += area;
    }
    return tga.substr(0, footer) + areas + tail;
}

bool WriteTextFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file);
}

std::string ToString(const TestPixel& p)
{
    return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," +
           std::to_string(p.a) + ")";
}

void PrintTo(const TestPixel& pixel, std::ostream* out)
{
    *out << ToString(pixel);
}

} // namespace tav
