#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tav
{

class Shader;

/// One GPU program of the catalogue: its name, its source files under "shader/" and the class
/// that drives it; six programs get lower light limits right after they are registered.
struct CatalogueShaderProgram
{
    /// Builds the class from the files (geometry may be null for a two-stage program); the name
    /// is the one a failed build is reported under.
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

/// Builds every program of the catalogue from "shader/" (relative to the working directory),
/// registers each in the ResourceManager under its name and lowers the light limits of the
/// reduced programs. Failures are logged by the loaders; loading goes on.
void LoadCatalogueShaderPrograms();

} // namespace tav
