#pragma once

#include <string>

namespace tav
{

/// Reads an OBJ material library (.mtl) before the importer does. The importer applies each
/// statement to the material the last "newmtl" began; before the first there is none, and a
/// texture statement there crashed it. So a library with any statement before its first
/// "newmtl" (comments and blank lines aside) may not reach it.
class MaterialLibraryCheck
{
public:
    /// True when the library may be given to the importer; false with the reason in `problem`
    /// (a file that cannot be opened passes: the importer reports it).
    static bool CheckFile(const std::string& path, std::string& problem);
    /// The same for the library's content.
    static bool CheckContent(const std::string& content, std::string& problem);
};

} // namespace tav
