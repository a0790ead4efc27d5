#pragma once

#include <assimp/IOSystem.hpp>

#include <map>
#include <memory>
#include <string>

namespace tav
{

/// The model importer's only way to the files while it reads one model: it serves the files
/// read for it before the import (the model, and the material libraries that passed their
/// checks) from memory, and nothing else. So the importer reads exactly the bytes the checks
/// read, through the one opening that read them; a name it asks for that was not served
/// (its own guess at a library named like the model, a library refused) is not there.
class ModelFileSystem : public Assimp::IOSystem
{
public:
    /// The importer owns the object it is given (Assimp::Importer::SetIOHandler).
    ModelFileSystem(const std::string& modelPath, std::shared_ptr<const std::string> model);

    /// Serves `content` under `path` (as the importer will ask for it: relative to the working
    /// directory, or absolute).
    void Serve(const std::string& path, std::shared_ptr<const std::string> content);

    bool Exists(const char* file) const override;
    char getOsSeparator() const override { return '/'; }
    Assimp::IOStream* Open(const char* file, const char* mode) override;
    void Close(Assimp::IOStream* stream) override;

private:
    /// The key a path is kept under: `.` and `..` parts resolved by their text, the trailing
    /// spaces (which the importer keeps in a library's name) dropped.
    static std::string Key(const std::string& path);
    const std::string* Find(const char* file) const;

    std::map<std::string, std::shared_ptr<const std::string>> m_files;
};

} // namespace tav
