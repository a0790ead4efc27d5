#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tav
{

/// One 8-bit RGBA pixel of a test image.
struct TestPixel
{
    uint8_t r, g, b, a;
    bool operator==(const TestPixel& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

/// Writes a 24- or 32-bit image (format from the extension: .png, .bmp, .tga, .jpg also
/// any other name with `asPng`). pixels[y * width + x] with y = 0 the BOTTOM row, the order
/// in which the decoder hands rows to GL.
bool WriteTestImage(const std::string& path, int width, int height, int bpp, const std::vector<TestPixel>& pixels,
                    bool asPng = false);

/// Writes an 8-bit palette image: indices[y * width + x] (y = 0 bottom) into `palette`.
/// A palette of grey ramps gives a greyscale file.
bool WriteIndexedTestImage(const std::string& path, int width, int height, const std::vector<TestPixel>& palette,
                           const std::vector<uint8_t>& indices);

/// Writes a 16-bit-per-channel RGB PNG (each 8-bit value v stored as v * 257), rows bottom first.
bool WriteRgb16TestImage(const std::string& path, int width, int height, const std::vector<TestPixel>& pixels);

/// A width x height image of one colour.
bool WriteSolidTestImage(const std::string& path, int width, int height, TestPixel color, int bpp = 24);

/// Reads level `level` of the texture bound to `target` (a 2D target or a cube face) as RGBA,
/// bottom row first, tightly packed.
std::vector<TestPixel> ReadTexturePixels(unsigned target, int level, int width, int height);

/// The bytes of a file the generator wrote under build/data (`generated` is relative to it), with
/// 16-bit values written at byte offsets, low byte first as TGA and BMP headers store their
/// sides: the content of a damaged copy. Empty when the file cannot be read.
std::string GeneratedFileBytes(const std::string& generated,
                               std::initializer_list<std::pair<size_t, uint16_t>> values = {});

/// A TGA file with the footer of the second version (as the generator writes them) given, after
/// its pixels and `gap` bytes more, the areas its footer then points at: with `developer` a
/// developer field of 4 bytes and the directory of its one tag, with `extension` an extension area.
std::string WithTargaAreas(const std::string& tga, size_t gap, bool developer, bool extension);

/// A PNG file of 24-bit pixels whose header claims `width` x `height` and whose data holds
/// `rows` rows of black (fewer than the header claims, when asked), as a sound file would
/// store them: a 16384x16384 claim costs a few bytes, and the image library's reading of the
/// header alone finds nothing wrong with it.
std::string PngClaiming(uint32_t width, uint32_t height, uint32_t rows);

/// Writes `value` at `at` in `size` bytes, low byte first, as TGA and BMP headers store it.
void PutLittle(std::string& bytes, size_t at, uint32_t value, int size);

/// A BMP file with the 40-byte information header, a whole palette for 8 bits or fewer, and
/// `pixels` as its pixel data (`compression` 1 is RLE8, 2 RLE4).
std::string BitmapFile(int32_t width, int32_t height, uint32_t bits, uint32_t compression, const std::string& pixels);

/// A BMP of 8-bit colour indices, run-length coded (RLE8), whose header claims `width` x `height`
/// and whose pixel data is the codes given.
std::string RunLengthBitmap(int32_t width, int32_t height, const std::string& codes);

/// The bytes of a JPEG with the sides of its frame header changed.
std::string JpegClaiming(std::string jpeg, uint16_t width, uint16_t height);

/// Writes a text file (fixtures for GLSL and metrics files).
bool WriteTextFile(const std::string& path, const std::string& text);

/// Prints a pixel for test failure messages.
std::string ToString(const TestPixel& pixel);
void PrintTo(const TestPixel& pixel, std::ostream* out);

} // namespace tav
