#include "assets/UncompressedImageCheck.h"
#include "tests/assets/TestImages.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace tav
{
namespace
{

using Format = UncompressedImageCheck::Format;

/// A TGA file: the 18-byte header, an image name, `pixelBytes` bytes of pixels and, when asked,
/// the footer of the second version.
std::string Targa(int type, uint32_t width, uint32_t height, uint32_t bits, size_t pixelBytes, bool footer,
                  size_t nameLength = 0)
{
    std::string bytes(18, '\0');
    bytes[0] = static_cast<char>(nameLength);
    bytes[2] = static_cast<char>(type);
    PutLittle(bytes, 12, width, 2);
    PutLittle(bytes, 14, height, 2);
    bytes[16] = static_cast<char>(bits);
    bytes += std::string(nameLength, 'n') + std::string(pixelBytes, '\x7f');
    if (footer)
        bytes += std::string(8, '\0') + std::string("TRUEVISION-XFILE.\0", 18);
    return bytes;
}

/// A BMP file with the 40-byte information header, its palette, and `pixelBytes` bytes of pixels.
std::string Bitmap(int32_t width, int32_t height, uint32_t bits, uint32_t compression, size_t pixelBytes)
{
    return BitmapFile(width, height, bits, compression, std::string(pixelBytes, '\x7f'));
}

/// A BMP file with the fifth version's 124-byte information header, `pixelBytes` bytes of 24-bit
/// pixels and after them `profileBytes` bytes of a colour profile, which the header points at
/// (from the start of the information header) when its colour space says "embedded".
std::string BitmapWithProfile(int32_t width, int32_t height, size_t pixelBytes, size_t profileBytes, bool embedded)
{
    std::string bytes(14 + 124, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutLittle(bytes, 10, 14 + 124, 4);
    PutLittle(bytes, 14, 124, 4);
    PutLittle(bytes, 18, static_cast<uint32_t>(width), 4);
    PutLittle(bytes, 22, static_cast<uint32_t>(height), 4);
    PutLittle(bytes, 26, 1, 2);
    PutLittle(bytes, 28, 24, 2);
    PutLittle(bytes, 14 + 56, embedded ? 0x4D424544u : 0x73524742u, 4); // "MBED", or "sRGB"
    PutLittle(bytes, 14 + 112, static_cast<uint32_t>(124 + pixelBytes), 4);
    PutLittle(bytes, 14 + 116, static_cast<uint32_t>(profileBytes), 4);
    bytes += std::string(pixelBytes, '\x7f') + std::string(profileBytes, 'p');
    PutLittle(bytes, 2, static_cast<uint32_t>(bytes.size()), 4);
    return bytes;
}

TEST(UncompressedImageCheckTest, AFileShorterOrLongerThanItsHeadersPixelsIsNamedWithWhatItHolds)
{
    struct Case
    {
        const char* what;
        Format format;
        std::string bytes;
        const char* problem; ///< empty: the file passes
    };
    const Case cases[] = {
        {"whole TGA with its footer", Format::Targa, Targa(2, 4, 3, 24, 36, true), ""},
        {"whole TGA without a footer", Format::Targa, Targa(2, 4, 3, 24, 36, false), ""},
        {"whole grey TGA after its name", Format::Targa, Targa(3, 5, 2, 8, 10, true, 7), ""},
        {"a row short", Format::Targa, Targa(2, 4, 3, 24, 24, true),
         "holds 24 bytes of pixels where the 4x3 pixels of 24 bits that its header claims need 36"},
        // The footer is no pixel data, though it is as long as some rows.
        {"short by less than its footer", Format::Targa, Targa(2, 4, 3, 24, 24 + 6, true),
         "holds 30 bytes of pixels where the 4x3 pixels of 24 bits that its header claims need 36"},
        {"width damaged", Format::Targa, Targa(2, 1227, 16, 32, 1024 * 16 * 4, true),
         "holds 65536 bytes of pixels where the 1227x16 pixels of 32 bits that its header claims need 78528"},
        {"nothing past its header", Format::Targa, Targa(2, 2, 2, 24, 0, false),
         "holds 0 bytes of pixels where the 2x2 pixels of 24 bits that its header claims need 12"},
        // More bytes than the claim: read at the claimed width, the rows would be sheared.
        {"a row more than its header claims", Format::Targa, Targa(2, 4, 3, 24, 48, true),
         "holds 48 bytes of pixels where the 4x3 pixels of 24 bits that its header claims need 36"},
        {"a byte more, without a footer", Format::Targa, Targa(2, 4, 3, 24, 37, false),
         "holds 37 bytes of pixels where the 4x3 pixels of 24 bits that its header claims need 36"},
        {"width damaged smaller", Format::Targa, Targa(2, 99, 128, 32, 128 * 128 * 4, true),
         "holds 65536 bytes of pixels where the 99x128 pixels of 32 bits that its header claims need 50688"},
        // What may follow the pixels: the areas the footer points at, then the footer.
        {"extension area", Format::Targa, WithTargaAreas(Targa(2, 4, 3, 24, 36, true), 0, false, true), ""},
        {"developer area", Format::Targa, WithTargaAreas(Targa(2, 4, 3, 24, 36, true), 0, true, false), ""},
        {"developer and extension areas", Format::Targa, WithTargaAreas(Targa(2, 4, 3, 24, 36, true), 0, true, true),
         ""},
        {"bytes between the pixels and the areas", Format::Targa,
         WithTargaAreas(Targa(2, 4, 3, 24, 36, true), 5, true, true),
         "holds 41 bytes of pixels where the 4x3 pixels of 24 bits that its header claims need 36"},
        {"areas after too few pixels", Format::Targa, WithTargaAreas(Targa(2, 4, 3, 24, 24, true), 0, true, true),
         "holds 24 bytes of pixels where the 4x3 pixels of 24 bits that its header claims need 36"},
        // Run-length coded pixels are the image library's to check.
        {"RLE TGA", Format::Targa, Targa(10, 64, 64, 24, 5, true), ""},
        {"TGA without an image", Format::Targa, Targa(0, 64, 64, 24, 0, true), ""},
        {"TGA cut inside its header", Format::Targa, Targa(2, 4, 3, 24, 0, false).substr(0, 10), ""},
        // BMP rows are padded to 4 bytes: 3 pixels of 24 bits take 12.
        {"whole BMP", Format::Bitmap, Bitmap(3, 2, 24, 0, 24), ""},
        {"whole top-down BMP", Format::Bitmap, Bitmap(3, -2, 24, 0, 24), ""},
        {"whole 8-bit BMP after its palette", Format::Bitmap, Bitmap(5, 2, 8, 0, 16), ""},
        {"BMP a row short", Format::Bitmap, Bitmap(3, 2, 24, 0, 12),
         "holds 12 bytes of pixels where the 3x2 pixels of 24 bits that its header claims need 24"},
        {"top-down BMP a row short", Format::Bitmap, Bitmap(3, -2, 24, 0, 12),
         "holds 12 bytes of pixels where the 3x2 pixels of 24 bits that its header claims need 24"},
        {"BMP a row more", Format::Bitmap, Bitmap(3, 2, 24, 0, 36),
         "holds 36 bytes of pixels where the 3x2 pixels of 24 bits that its header claims need 24"},
        {"BMP width damaged smaller", Format::Bitmap, Bitmap(2, 2, 24, 0, 24),
         "holds 24 bytes of pixels where the 2x2 pixels of 24 bits that its header claims need 16"},
        // Some writers end a file with a few bytes more; short of a row they move no pixel.
        {"BMP with two bytes more", Format::Bitmap, Bitmap(3, 2, 24, 0, 26), ""},
        {"RLE8 BMP", Format::Bitmap, Bitmap(64, 64, 8, 1, 4), ""},
        // The profile's offset counts from the information header, 14 bytes into the file.
        {"BMP with its colour profile after the pixels", Format::Bitmap, BitmapWithProfile(3, 2, 24, 40, true), ""},
        {"BMP with a profile after a row too few", Format::Bitmap, BitmapWithProfile(3, 2, 12, 40, true),
         "holds 12 bytes of pixels where the 3x2 pixels of 24 bits that its header claims need 24"},
        {"BMP with bytes after the pixels and no profile", Format::Bitmap, BitmapWithProfile(3, 2, 24, 40, false),
         "holds 64 bytes of pixels where the 3x2 pixels of 24 bits that its header claims need 24"},
        // Codes that draw nothing decode to an image of colour 0 as large as the header claims.
        {"RLE8 BMP that ends at once", Format::Bitmap, Bitmap(16384, 16384, 8, 1, 0) + std::string("\0\1", 2),
         "holds run-length coded pixels that draw no pixel before they end"},
        {"RLE8 BMP that moves, then ends", Format::Bitmap, Bitmap(64, 64, 8, 1, 0) + std::string("\0\2\5\5\0\0\0\1", 8),
         "holds run-length coded pixels that draw no pixel before they end"},
        {"RLE4 BMP with no codes", Format::Bitmap, Bitmap(64, 64, 4, 2, 0),
         "holds run-length coded pixels that draw no pixel before they end"},
        {"RLE8 BMP that ends after a run", Format::Bitmap, Bitmap(64, 64, 8, 1, 0) + std::string("\3\7\0\1", 4), ""},
        {"RLE TGA with a count and no pixel", Format::Targa, Targa(10, 64, 64, 24, 1, false),
         "holds no pixel of its run-length coded pixels"},
        {"not a BMP", Format::Bitmap, std::string("GIF89a") + std::string(60, '\0'), ""},
    };
    const std::string dir = MakeTempDir("uncompressed_image_check");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = dir + "/image";
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        std::string problem;
        EXPECT_EQ(UncompressedImageCheck::CheckFile(path, c.format, problem), c.problem[0] == '\0');
        EXPECT_EQ(problem, c.problem);
    }
    std::string problem;
    EXPECT_TRUE(UncompressedImageCheck::CheckFile(dir + "/missing.tga", Format::Targa, problem));
    EXPECT_TRUE(problem.empty());
}

} // namespace
} // namespace tav
