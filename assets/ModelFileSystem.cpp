/*
 * Answers the importer's file requests from a path-keyed map filled by Serve. Exists and Open both
 * look names up through Find, which runs them through the same Key that Serve stored them under,
 * so different spellings of one path meet in one entry.
 */
#include "assets/ModelFileSystem.h"

#include <assimp/MemoryIOWrapper.h>

#include <filesystem>
#include <utility>

namespace tav
{

ModelFileSystem::ModelFileSystem(const std::string& modelPath, std::shared_ptr<const std::string> model)
{
    Serve(modelPath, std::move(model));
}

void ModelFileSystem::Serve(const std::string& path, std::shared_ptr<const std::string> content)
{
    // A null pointer adds no entry, so an entry found in the map has content to read.
    if (content)
        m_files[Key(path)] = std::move(content);
}

std::string ModelFileSystem::Key(const std::string& path)
{
    // For example "models/./a/../b.mtl " becomes "models/b.mtl", with the platform's separators.
    std::string key = std::filesystem::path(path).lexically_normal().string();
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t'))
        key.pop_back();
    return key;
}

const std::string* ModelFileSystem::Find(const char* file) const
{
    if (file == nullptr)
        return nullptr;
    const auto found = m_files.find(Key(file));
    return found == m_files.end() ? nullptr : found->second.get();
}

bool ModelFileSystem::Exists(const char* file) const
{
    return Find(file) != nullptr;
}

Assimp::IOStream* ModelFileSystem::Open(const char* file, const char* mode)
{
    const std::string* content = Find(file);
    if (content == nullptr || mode == nullptr || mode[0] != 'r')
        return nullptr;
    // The content outlives the stream: the importer closes every stream before it lets this
    // object go.
    return new Assimp::MemoryIOStream(reinterpret_cast<const uint8_t*>(content->data()), content->size());
}

void ModelFileSystem::Close(Assimp::IOStream* stream)
{
    delete stream;
}

} // namespace tav
