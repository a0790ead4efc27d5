#pragma once

#include <string>
#include <vector>

namespace texgen
{

/// What a generated file holds.
enum class FileKind
{
    Image,   ///< a picture read with FreeImage
    Metrics  ///< a font metrics text file
};

/// How a generated picture belongs to a texture of several files.
enum class FileRole
{
    Single,   ///< the whole texture
    Level,    ///< one level of an explicit mipmap chain (`level` 0 is the largest)
    CubeFace  ///< one face of a cube map (`level` 0..5: left, front, right, back, top, bottom)
};

/// One file the generator writes below the data folder, with the size and depth it must have.
struct GeneratedFile
{
    std::string path;  ///< relative to the data folder, e.g. "textures/tex/JPEG/ceiling.jpg"
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0; ///< 24 or 32 for pictures, 0 for metrics
    FileKind kind = FileKind::Image;
    FileRole role = FileRole::Single;
    std::string group; ///< chain or cube map the file belongs to (its level-0 or first path)
    int level = 0;
};

/// Every file the generator writes, in a fixed order.
const std::vector<GeneratedFile>& GeneratedFiles();
/// The entry of a path, or null.
const GeneratedFile* FindGeneratedFile(const std::string& path);

} // namespace texgen
