#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tav
{

/// The folder a data file lies in, which every path that the file names must stay in. A model's
/// material library, for one, is named by the model and opened beside it; a name that is
/// absolute, or that climbs out of the folder (after `..` is resolved, or through a link), would
/// have the program read a file that is none of its data.
///
/// The folder is taken as the file's path gives it and, where the file is itself a link (a copy
/// of the data folder made of links to the generated files), also as the folder the link leads
/// to: the file's own neighbours are found through links the same way. A path the file names
/// must lie in the folder as given once `..` is resolved, and with every link followed in one of
/// the two.
class DataFolder
{
public:
    /// The folder of `dataFile` (relative to the working directory, or absolute).
    explicit DataFolder(const std::string& dataFile);

    /// True when `path` (as it would be opened: relative to the working directory, or
    /// absolute) lies in the folder. A path that cannot be resolved is not.
    bool Holds(const std::string& path) const;

    /// True when `opened`, an absolute path with every link followed and `..` resolved (what the
    /// system says a handle has open, DataFile), lies in the folder with its links followed.
    /// Judged by whole names: a sibling folder whose name begins with this folder's is not in it.
    bool HoldsResolved(const std::string& opened) const;

    /// The path as the data file gives it: without the folder in front when it starts with it.
    std::string Relative(const std::string& path) const;

private:
    std::string m_prefix;                          ///< the folder as the data file's path gives it, with '/'
    std::filesystem::path m_folder;                ///< absolute, `..` resolved, links not followed
    std::vector<std::filesystem::path> m_resolved; ///< the folder and the file's link target's folder, links followed
};

} // namespace tav
