#include "assets/DataFolder.h"

#include <algorithm>
#include <system_error>

namespace tav
{

namespace fs = std::filesystem;

namespace
{

/// True when every part of `folder` begins `path` (a path is within itself).
bool Within(const fs::path& path, const fs::path& folder)
{
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p)
    {
        // A trailing separator reads as an empty last part.
        if (f->empty() && std::next(f) == folder.end())
            break;
        if (p == path.end() || *p != *f)
            return false;
    }
    return true;
}

/// The path with every link followed and `..` resolved as the system resolves it (a `..` after
/// a link leaves the link's target); the part that does not exist is resolved by its text.
/// Empty when it cannot be resolved.
fs::path Resolved(const fs::path& path)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error)
        return fs::path();
    fs::path resolved = fs::weakly_canonical(absolute, error);
    return error ? fs::path() : resolved;
}

} // namespace

DataFolder::DataFolder(const std::string& dataFile)
{
    const size_t slash = dataFile.find_last_of('/');
    m_prefix = slash == std::string::npos ? std::string() : dataFile.substr(0, slash + 1);
    std::error_code error;
    m_folder = fs::absolute(m_prefix.empty() ? fs::path(".") : fs::path(m_prefix), error).lexically_normal();
    for (const fs::path& folder : {Resolved(m_folder), Resolved(dataFile).parent_path()})
        if (!folder.empty() && std::find(m_resolved.begin(), m_resolved.end(), folder) == m_resolved.end())
            m_resolved.push_back(folder);
}

bool DataFolder::Holds(const std::string& path) const
{
    if (path.empty() || m_folder.empty())
        return false;
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error);
    if (error || !Within(absolute.lexically_normal(), m_folder))
        return false;
    const fs::path resolved = Resolved(absolute);
    if (resolved.empty())
        return false;
    return std::any_of(m_resolved.begin(), m_resolved.end(),
                       [&resolved](const fs::path& folder) { return Within(resolved, folder); });
}

bool DataFolder::HoldsResolved(const std::string& opened) const
{
    if (opened.empty() || opened[0] != '/')
        return false;
    const fs::path path = fs::path(opened).lexically_normal();
    return std::any_of(m_resolved.begin(), m_resolved.end(),
                       [&path](const fs::path& folder) { return Within(path, folder); });
}

std::string DataFolder::Relative(const std::string& path) const
{
    if (!m_prefix.empty() && path.compare(0, m_prefix.size(), m_prefix) == 0)
        return path.substr(m_prefix.size());
    return path;
}

} // namespace tav
