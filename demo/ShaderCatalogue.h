#pragma once

#include "assets/Shader.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tav
{

/// One GPU program of the catalogue: its name, its source files under "shader/" and the class
/// that drives it; six programs get lower light limits right after they are registered.
struct CatalogueShaderProgram
{
    /// Builds the class from the stage files within "shader/", joined as the catalogue says
    /// (geometry may be null for a two-stage program); the name is the one a failed build is
    /// reported under.
    using Build = std::shared_ptr<Shader> (*)(const std::string& name, const std::string& vertex,
                                              const std::string& fragment, const std::string* geometry);
    /// Sets the light limits of a registered program of the entry's class; false when the
    /// program is not of that class.
    using SetLimits = bool (*)(Shader& shader, uint32_t dir, uint32_t pos, uint32_t spot);

    const char* name;
    const char* vertexFile;
    const char* fragmentFile;
    const char* geometryFile; ///< null for vertex and fragment only
    Build build;
    SetLimits setLimits = nullptr; ///< null: the class defaults stay
    uint32_t maxDirLights = 0;
    uint32_t maxPosLights = 0;
    uint32_t maxSpotLights = 0;
};

/// The catalogue's programs in load order.
const std::vector<CatalogueShaderProgram>& CatalogueShaderPrograms();

/// The shared GLSL files of "shader/" in the order they are joined into a stage; the one at
/// index i is source string i + 1 in driver messages, in every program that joins it.
const std::vector<const char*>& CatalogueShaderChunks();

/// What the catalogue joins into one stage file after its #version line (and after a light
/// variant's defines): its defines, then its shared chunks in the order of CatalogueShaderChunks.
/// A stage file that is not listed is built as it stands.
struct CatalogueStage
{
    const char* file;
    std::string defines;
    std::vector<const char*> chunks;
};

/// Every stage file that gets defines or chunks.
const std::vector<CatalogueStage>& CatalogueStages();

/// The entry of a stage file (by its name within "shader/"), or null when it is built as it stands.
const CatalogueStage* FindCatalogueStage(const std::string& file);

/// Reads the stage `file` of `folder` with what the catalogue joins into it (each file read by
/// Shader::ReadSourceFile); false when the stage or one of its chunks cannot be read.
bool ReadCatalogueStage(const std::string& folder, const std::string& file, std::string& text);

/// Builds a program of class T from stage files of `folder` ("shader/" with its slash) as the
/// catalogue joins them; the name is the one its build report and uniform lookups give. An
/// empty pointer, without a message, when a file cannot be read.
template <class T>
std::shared_ptr<T> LoadCatalogueStages(const std::string& name, const std::string& folder, const std::string& vertex,
                                       const std::string& fragment, const std::string* geometry)
{
    std::string vertexText;
    std::string fragmentText;
    std::string geometryText;
    if (!ReadCatalogueStage(folder, vertex, vertexText) || !ReadCatalogueStage(folder, fragment, fragmentText) ||
        (geometry != nullptr && !ReadCatalogueStage(folder, *geometry, geometryText)))
        return {};
    const Shader::ProgramFiles files{name, folder + vertex, folder + fragment,
                                     geometry != nullptr ? folder + *geometry : std::string()};
    return Shader::BuildProgram<T>(vertexText.c_str(), fragmentText.c_str(),
                                   geometry != nullptr ? geometryText.c_str() : nullptr, files);
}

/// Builds every program of the catalogue from "shader/" (relative to the working directory),
/// registers each in the ResourceManager under its name and lowers the light limits of the
/// reduced programs. Failures are logged by the loaders; loading goes on.
void LoadCatalogueShaderPrograms();

} // namespace tav
