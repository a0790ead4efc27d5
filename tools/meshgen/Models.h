#pragma once

#include "tools/meshgen/MeshData.h"

#include <string>
#include <vector>

namespace tav
{
namespace meshgen
{

/// The file format a catalogue model is written in.
enum class FileFormat
{
    Collada,
    DirectX,
    Obj
};

/// One model of the catalogue: its key, its file below meshes/ and its author function.
struct ModelEntry
{
    const char* key;
    const char* file;
    FileFormat format;
    ModelData (*build)();
};

/// All 25 catalogue models in load order.
const std::vector<ModelEntry>& CatalogueModels();
/// The entry for a key or a file name, or null.
const ModelEntry* FindModel(const std::string& keyOrFile);
/// Builds a model and writes it into the folder; answers false on a write failure.
bool WriteModel(const ModelEntry& entry, const std::string& folder);

// The sets (set frame, world units, written x20).
ModelData BuildHallway();
ModelData BuildHallwayWindows();
ModelData BuildStartRoom();
ModelData BuildBigDoor();
ModelData BuildSmallDoor();
ModelData BuildGodRayMask();
ModelData BuildHangar();
ModelData BuildHangarBoxes();
ModelData BuildHangarBoxes2();

// The characters and props.
ModelData BuildDrone();
ModelData BuildDroneGun();
ModelData BuildDude();
ModelData BuildJarGlass();
ModelData BuildJarContents();
ModelData BuildJarCap();
ModelData BuildCompanionCube();
ModelData BuildSphere();
ModelData BuildSkyboxCube();
ModelData BuildDwarf();
ModelData BuildKugelkackHolder();
ModelData BuildKugelkack();
ModelData BuildKugelkackShadowCaster();
ModelData BuildNormalMapQuad();
ModelData BuildLandscape();
ModelData BuildSsaoTest();

/// The mesh of a model that carries the given texture, made on first use.
MeshData& MeshFor(ModelData& model, const std::string& name, const std::string& texture);

} // namespace meshgen
} // namespace tav
