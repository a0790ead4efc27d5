/*
 * Makes image files and image bytes for tests, and reads textures back as pixels to compare. The
 * file writers check the pixel count, copy the list row by row into a FreeImage bitmap, save it
 * and free it, and answer false if a step fails. The byte makers build PNG and BMP data by hand or
 * patch existing JPEG, TGA and generated data, so a header can claim a size that the data does not
 * have. Pixel lists start with the bottom row, as FreeImage scan lines do.
 */
#include "tests/assets/TestImages.h"

#include "tests/support/TestPaths.h"

#include <FreeImage.h>
#include <GL/glew.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace tav
{

namespace
{
// The flag wins over the path, so a name ending in .tga can hold PNG data. An extension FreeImage
// does not know also falls back to PNG.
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
        // Each row is fetched anew because FreeImage pads rows to 4 bytes: 3 pixels at 24 bits
        // take 9 bytes in a row of 12.
        BYTE* line = FreeImage_GetScanLine(image, y);
        for (int x = 0; x < width; ++x)
        {
            const TestPixel& p = pixels[static_cast<size_t>(y * width + x)];
            // The FI_RGBA constants give the channel order in memory, which depends on the
            // platform.
            line[x * bytes + FI_RGBA_RED] = p.r;
            line[x * bytes + FI_RGBA_GREEN] = p.g;
            line[x * bytes + FI_RGBA_BLUE] = p.b;
            // With 3 bytes per pixel the alpha offset would fall into the next pixel, or behind
            // the row's last one.
            if (bytes == 4)
                line[x * bytes + FI_RGBA_ALPHA] = p.a;
        }
    }
    BOOL ok = FreeImage_Save(FormatFor(path, asPng), image, path.c_str(), 0);
    // The result is kept in a variable so that the bitmap is freed after a failed save too.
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
    // Entries behind the given palette repeat colour 0. Indices are not checked, so with a palette
    // of 3 colours index 7 shows colour 0.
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

// Saves as PNG whatever the path ends in, and drops the alpha of the pixels.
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
            // Multiplying by 257 repeats the byte in both halves of the word, so 255 becomes 65535
            // and 128 becomes 0x8080.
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

// Reads the texture bound to the target on the active unit, so a context must be current. The
// width and height must be those of the level: glGetTexImage takes no buffer size here and writes
// the whole level.
std::vector<TestPixel> ReadTexturePixels(unsigned target, int level, int width, int height)
{
    std::vector<TestPixel> pixels(static_cast<size_t>(width * height), TestPixel{0, 0, 0, 0});
    GLint previous = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &previous);
    // RGBA rows are multiples of 4 bytes, but an alignment of 8 would pad a 3-pixel row from 12
    // bytes to 16 and overrun the buffer. The previous value is put back for other code.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(target, level, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, previous);
    return pixels;
}

namespace
{
void PutBig32(std::string& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

// Works bit by bit from the low end. The term 0 - (crc & 1) is all ones if the low bit is set and
// zero otherwise, so it masks the polynomial without a branch.
uint32_t Crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes)
    {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

/// A PNG chunk: its length, type, data and check sum.
std::string Chunk(const std::string& type, const std::string& data)
{
    std::string chunk;
    PutBig32(chunk, static_cast<uint32_t>(data.size()));
    // The check sum covers type and data, while the length counts the data alone.
    const std::string typed = type + data;
    chunk += typed;
    PutBig32(chunk, Crc32(typed));
    return chunk;
}
} // namespace

// The header claims the height, but only the given rows are stored; fewer rows make a file with
// correct check sums and too few pixels. Width 2 and one row give 7 raw bytes.
std::string PngClaiming(uint32_t width, uint32_t height, uint32_t rows)
{
    std::string header;
    PutBig32(header, width);
    PutBig32(header, height);
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, no interlacing
    // The rows (a filter byte, then black) in stored deflate blocks of at most 65535 bytes.
    const std::string raw = [&]
    {
        std::string data;
        for (uint32_t row = 0; row < rows; ++row)
            data += std::string(1 + size_t{width} * 3, '\0');
        return data;
    }();
    std::string zlib("\x78\x01", 2);
    size_t at = 0;
    // Runs at least once, so zero rows still yield the final block that a deflate stream needs.
    // 70000 bytes split into 65535 and 4465.
    do
    {
        const size_t size = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + size == raw.size();
        zlib += static_cast<char>(last ? 1 : 0);
        // A stored block has its size, then the complement of the size, both low byte first: 7
        // gives 07 00 F8 FF.
        zlib += static_cast<char>(size & 0xFF);
        zlib += static_cast<char>(size >> 8);
        zlib += static_cast<char>(~size & 0xFF);
        zlib += static_cast<char>((~size >> 8) & 0xFF);
        zlib += raw.substr(at, size);
        at += size;
    } while (at < raw.size());
    // Adler-32 over the uncompressed bytes. As they are all zero, a stays 1 and b counts them: 7
    // bytes give 0x00070001.
    uint32_t a = 1;
    uint32_t b = 0;
    for (unsigned char byte : raw)
    {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(zlib, (b << 16) | a);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + Chunk("IDAT", zlib) + Chunk("IEND", "");
}

// Overwrites bytes in place, low byte first; the string must already reach to at + size.
void PutLittle(std::string& bytes, size_t at, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Lays out a 14-byte file header, a 40-byte info header, a black palette for up to 8 bits, then
// the pixels. At 8 bits the palette takes 1024 bytes and the pixels start at 1078. The pixel bytes
// are neither padded nor checked against the size.
std::string BitmapFile(int32_t width, int32_t height, uint32_t bits, uint32_t compression, const std::string& pixels)
{
    const uint32_t palette = bits <= 8 ? (1u << bits) * 4u : 0u;
    std::string bytes(14 + 40 + palette, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLittle(bytes, 10, 14 + 40 + palette, 4);
    PutLittle(bytes, 14, 40, 4);
    PutLittle(bytes, 18, static_cast<uint32_t>(width), 4);
    // The cast keeps the bits of a negative height, which in a BMP means rows stored from the top.
    PutLittle(bytes, 22, static_cast<uint32_t>(height), 4);
    PutLittle(bytes, 26, 1, 2);
    PutLittle(bytes, 28, bits, 2);
    PutLittle(bytes, 30, compression, 4);
    PutLittle(bytes, 34, static_cast<uint32_t>(pixels.size()), 4);
    bytes += pixels;
    // The file size can only be filled in once the pixels are appended.
    PutLittle(bytes, 2, static_cast<uint32_t>(bytes.size()), 4);
    return bytes;
}

std::string RunLengthBitmap(int32_t width, int32_t height, const std::string& codes)
{
    return BitmapFile(width, height, 8, 1, codes);
}

// Edits its own copy and leaves the compressed data alone, so only the claimed size changes.
// Without a frame header it returns an empty string.
std::string JpegClaiming(std::string jpeg, uint16_t width, uint16_t height)
{
    // The baseline or progressive frame header: FF C0 or FF C2, its length, the precision,
    // then the height and the width, high byte first.
    for (size_t at = 2; at + 9 < jpeg.size(); ++at)
        if (static_cast<unsigned char>(jpeg[at]) == 0xFF &&
            (static_cast<unsigned char>(jpeg[at + 1]) == 0xC0 || static_cast<unsigned char>(jpeg[at + 1]) == 0xC2))
        {
            jpeg[at + 5] = static_cast<char>(height >> 8);
            jpeg[at + 6] = static_cast<char>(height & 0xFF);
            jpeg[at + 7] = static_cast<char>(width >> 8);
            jpeg[at + 8] = static_cast<char>(width & 0xFF);
            return jpeg;
        }
    return {};
}

// Each pair is an offset and a 16-bit value written low byte first, so 0x0102 becomes 02 01. A
// value that does not fit inside the file gives an empty string, as does a file that cannot be
// read.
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

// The input must end in the 26-byte TGA footer. The new areas go in front of it, and the footer's
// offsets are set to them: extension at 0, developer directory at 4. With the footer at 100 and a
// gap of 10, the developer data lies at 110, its directory at 114 and the extension area at 126.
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
        // Taken before the directory is appended, while the size of the areas still marks its
        // start.
        putLittle32(tail, 4, footer + areas.size());
        areas += directory;
    }
    if (extension)
    {
        std::string area(495, '\0');
        // The extension area begins with its own size, low byte first: 495 is EF 01.
        area[0] = static_cast<char>(495 & 0xFF);
        area[1] = static_cast<char>(495 >> 8);
        putLittle32(tail, 0, footer + areas.size());
        areas += area;
    }
    return tga.substr(0, footer) + areas + tail;
}

bool WriteTextFile(const std::string& path, const std::string& text)
{
    // Binary mode keeps line ends as given on every platform.
    std::ofstream file(path, std::ios::binary);
    file << text;
    return static_cast<bool>(file);
}

std::string ToString(const TestPixel& p)
{
    return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "," +
           std::to_string(p.a) + ")";
}

// GoogleTest finds this overload by the argument's namespace, so a failed comparison prints
// channel values.
void PrintTo(const TestPixel& pixel, std::ostream* out)
{
    *out << ToString(pixel);
}

} // namespace tav
