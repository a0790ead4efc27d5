#pragma once

#include "assets/DataFolder.h"

#include <assimp/DefaultIOSystem.h>

#include <string>
#include <vector>

namespace tav
{

/// The model importer's only way to the files while it reads one model. It finds and opens
/// nothing outside the model's data folder (DataFolder): such a path is neither found nor
/// opened, and is kept for the line that names it. It also hides the material libraries it is
/// given (by file name, or every .mtl file): a library refused before import is not read.
class ModelFileSystem : public Assimp::DefaultIOSystem
{
public:
    /// The importer owns the object it is given (Assimp::Importer::SetIOHandler).
    explicit ModelFileSystem(const std::string& modelPath, std::vector<std::string> hiddenLibraries = {},
                             bool hideEveryLibrary = false);

    bool Exists(const char* file) const override;
    Assimp::IOStream* Open(const char* file, const char* mode) override;

    /// The first path refused as outside the folder, as the model names it; empty for none. (The
    /// importer tries a path it cannot open in several spellings of its own, cut and joined anew:
    /// the first is the one the model gives.)
    const std::string& FirstRefused() const { return m_firstRefused; }

private:
    bool Hidden(const std::string& file) const;
    /// False, and the path kept, when the folder does not hold it.
    bool Allowed(const std::string& file) const;

    DataFolder m_folder;
    std::vector<std::string> m_hidden;
    bool m_hideEveryLibrary;
    mutable std::string m_firstRefused;
};

} // namespace tav
