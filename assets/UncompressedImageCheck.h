#pragma once

#include <string>

namespace tav
{

/// Reads the header of an uncompressed TGA or BMP file before the image library decodes it and
/// tells whether the file holds every pixel that the header claims. The library sets aside the
/// claimed size, reads what the file holds and leaves the rest black, so a damaged width or
/// height would give a texture that is part black without a word. Compressed images (RLE TGA
/// and BMP files, and every other format) are left to the library's own checks.
class UncompressedImageCheck
{
public:
    /// The formats whose uncompressed form is checked here.
    enum class Format
    {
        Targa,
        Bitmap,
    };

    /// True when the file holds the pixels its header claims, or is compressed, or its header
    /// is not one read here (the library then decides); false with the reason in `problem`.
    /// A file that cannot be opened passes: the library reports it.
    static bool CheckFile(const std::string& path, Format format, std::string& problem);
};

} // namespace tav
