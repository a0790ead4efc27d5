#pragma once

#include <string>

namespace tav
{

/// Reads a DirectX model file before the importer does and finds the vertex indices that point
/// outside their mesh. The importer trusts them: a skin weight's vertex index is written into an
/// array of the mesh's vertex count unchecked (an index past it writes outside the array), and
/// face indices of positions and normals are read unchecked, and so is the material of each
/// face among those its mesh's material list holds (a list whose material did not read as one
/// crashed it). So no such file may reach it.
///
/// The file is also held to the model budget (ModelBudget): blocks nested at most so deep, its
/// meshes' vertices and face corners within the budget.
///
/// Only DirectX text files can be read here; the binary and compressed forms are refused, as
/// none of ours uses them. Files that are not DirectX files (by their first bytes, as the
/// importer tells them) pass untouched.
class DirectXIndexCheck
{
public:
    /// True when the file may be given to the importer; false with the reason in `problem`
    /// (a file that cannot be opened passes: the importer reports it).
    static bool CheckFile(const std::string& path, std::string& problem);
    /// The same for the file's content.
    static bool CheckContent(const std::string& content, std::string& problem);
};

} // namespace tav
