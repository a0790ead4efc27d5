#pragma once

#include <string>
#include <string_view>

namespace tav
{

/// Reads the header of an uncompressed TGA or BMP file before the image library decodes it and
/// tells whether the file holds the pixels that the header claims, no fewer and no more. The
/// library sets aside the claimed size and reads what the file holds: with fewer bytes the rest
/// stays black, with more the rows are read at the claimed width and the picture is sheared, so a
/// damaged width or height would give a wrong texture without a word. What a file may hold after
/// its pixels is allowed: a TGA's footer and the areas the footer points at, a BMP's colour
/// profile and a few bytes short of a row. Of a run-length coded TGA or BMP it tells whether its
/// codes hold any pixel: codes that end at once decode to an image of the claimed size in colour
/// 0. Every other format, and the rest of those codes, is left to the library's own checks.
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
    /// The same for the bytes of a file already read.
    static bool CheckContent(std::string_view file, Format format, std::string& problem);
};

} // namespace tav
