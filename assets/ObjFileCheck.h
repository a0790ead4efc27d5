#pragma once

#include <string>
#include <vector>

namespace tav
{

/// Reads a Wavefront OBJ file before the importer does: its size against the model budget
/// (ModelBudget: vertices of each kind, face corners), and the material libraries it names, as
/// the importer reads their names.
class ObjFileCheck
{
public:
    /// True when the file may be given to the importer; false with the reason in `problem`.
    /// Files that are not OBJ files hold none of the statements counted here.
    static bool CheckContent(const std::string& content, std::string& problem);

    /// One "mtllib" statement: the importer takes the rest of its line, spaces and all, for one
    /// file name beside the model.
    struct Library
    {
        std::string name;
        int line = 0;
    };
    static std::vector<Library> MaterialLibraries(const std::string& content);
};

} // namespace tav
