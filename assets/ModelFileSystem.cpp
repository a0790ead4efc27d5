#include "assets/ModelFileSystem.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace tav
{

namespace
{

std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsMaterialLibrary(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string end = path.substr(path.size() - 4);
    std::transform(end.begin(), end.end(), end.begin(), [](unsigned char c) { return std::tolower(c); });
    return end == ".mtl";
}

} // namespace

ModelFileSystem::ModelFileSystem(const std::string& modelPath, std::vector<std::string> hiddenLibraries,
                                 bool hideEveryLibrary)
    : m_folder(modelPath), m_hidden(std::move(hiddenLibraries)), m_hideEveryLibrary(hideEveryLibrary)
{
}

bool ModelFileSystem::Exists(const char* file) const
{
    return file != nullptr && !Hidden(file) && Allowed(file) && Assimp::DefaultIOSystem::Exists(file);
}

Assimp::IOStream* ModelFileSystem::Open(const char* file, const char* mode)
{
    if (file == nullptr || Hidden(file) || !Allowed(file))
        return nullptr;
    return Assimp::DefaultIOSystem::Open(file, mode);
}

bool ModelFileSystem::Hidden(const std::string& file) const
{
    if (m_hideEveryLibrary)
        return IsMaterialLibrary(file);
    return std::any_of(m_hidden.begin(), m_hidden.end(),
                       [&file](const std::string& hidden) { return FileNameOf(hidden) == FileNameOf(file); });
}

bool ModelFileSystem::Allowed(const std::string& file) const
{
    if (m_folder.Holds(file))
        return true;
    if (m_firstRefused.empty())
        m_firstRefused = m_folder.Relative(file);
    return false;
}

} // namespace tav
