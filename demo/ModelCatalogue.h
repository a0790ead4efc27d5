#pragma once

#include "assets/AnimationClip.h"
#include "assets/ModelFlags.h"

#include <glm/glm.hpp>

#include <string>
#include <utility>
#include <vector>

namespace tav
{

class Model;

/// One material setting the catalogue applies to a model after loading.
struct CatalogueModelSetting
{
    enum Kind
    {
        Ambient,
        Emissive,
        Diffuse,
        Specular,
        Shininess,
        BumpScaling,
        Reflectivity,
        RefractionIndex,
        DiffuseTexture,
        NormalTexture
    };
    Kind kind;
    glm::vec3 colour{0.0f};
    float value = 0.0f;
    std::string texture; ///< texture key (texture settings)
    int mesh = -1;       ///< -1: every mesh
};

/// One animation clip: a stretch of animation 0 (or all of it) under a four-character id.
struct CatalogueClip
{
    AnimationClipId id;
    bool whole;
    double start;
    double end;
    double defaultTicksPerSecond;
};

/// One row of the model catalogue.
struct CatalogueModel
{
    std::string key;
    std::string file; ///< relative to the working directory
    float scale;
    bool turned; ///< turned by 180 degrees about y (the drone and its gun)
    MOLF flags;
    std::vector<VertexData> vertexArrays;
    std::string diffuseBeforeVertexArrays; ///< texture key set on every mesh before the vertex arrays
    std::vector<CatalogueModelSetting> settings;
    /// Diffuse texture key -> normal map key, tried in order for every mesh after the settings.
    std::vector<std::pair<std::string, std::string>> normalMapMatching;
    std::vector<CatalogueClip> clips;
};

/// The 25 models of the demo in load order.
const std::vector<CatalogueModel>& CatalogueModels();

/// The base matrix a catalogue model is loaded with: a uniform scale, turned for two models.
glm::mat4 CatalogueBaseMatrix(const CatalogueModel& entry);

/// Applies a row's vertex arrays, settings, normal-map matching and clips to a loaded model.
void PrepareCatalogueModel(Model& model, const CatalogueModel& entry);

/// Loads every catalogue model, registers it in the ResourceManager under its key and prepares
/// it for the shaders. A model that fails to load is skipped whole (Model::Load logged it).
void LoadCatalogueModels();

} // namespace tav
