/*
 * Lists the models that can be generated and writes a chosen one to disk. Each table entry ties a
 * key and a file name to a format and a build function. WriteModel runs that function, converts
 * the result to the file's frame and hands it to the matching writer.
 */
#include "tools/meshgen/Models.h"

#include "tools/meshgen/Writers.h"

namespace tav
{
namespace meshgen
{

const std::vector<ModelEntry>& CatalogueModels()
{
    // Built once, on the first call, and constant afterwards, so pointers to its entries stay
    // valid until the program ends. The table holds only function pointers, so listing the models
    // builds no geometry.
    static const std::vector<ModelEntry> models = {
        {"dwarf", "dwarf.x", FileFormat::DirectX, BuildDwarf},
        {"dude", "dudeTest03.dae", FileFormat::Collada, BuildDude},
        {"drone", "test01.dae", FileFormat::Collada, BuildDrone},
        {"droneMG", "MGAnimation90Deg.dae", FileFormat::Collada, BuildDroneGun},
        {"companion cube", "companion_cube.obj", FileFormat::Obj, BuildCompanionCube},
        {"kugelkackHalter", "kugelkackHalter.dae", FileFormat::Collada, BuildKugelkackHolder},
        {"kugelkack", "kugelkack.dae", FileFormat::Collada, BuildKugelkack},
        {"kugelkackSC", "kugelkackShadowCaster.dae", FileFormat::Collada, BuildKugelkackShadowCaster},
        {"hangar boxes", "boxes.dae", FileFormat::Collada, BuildHangarBoxes},
        {"hangar boxes2", "boxes2.dae", FileFormat::Collada, BuildHangarBoxes2},
        {"simpleQuad", "nmTest01.dae", FileFormat::Collada, BuildNormalMapQuad},
        {"landscape model", "landscape.obj", FileFormat::Obj, BuildLandscape},
        {"dof", "ssao01.dae", FileFormat::Collada, BuildSsaoTest},
        {"tavGlas", "tavG.dae", FileFormat::Collada, BuildJarGlass},
        {"tavTav", "tavJ.dae", FileFormat::Collada, BuildJarContents},
        {"tavCap", "tavC.dae", FileFormat::Collada, BuildJarCap},
        {"startRaum", "startRaum.dae", FileFormat::Collada, BuildStartRoom},
        {"hallwayGodRayMask", "godRayMaske.dae", FileFormat::Collada, BuildGodRayMask},
        {"hallway", "hallwayNoDoors.dae", FileFormat::Collada, BuildHallway},
        {"bigDoor", "bigDoor.dae", FileFormat::Collada, BuildBigDoor},
        {"smallDoor", "smallDoor.dae", FileFormat::Collada, BuildSmallDoor},
        {"hallway windows", "FensterScheiben.dae", FileFormat::Collada, BuildHallwayWindows},
        {"hangar", "hangarNM.dae", FileFormat::Collada, BuildHangar},
        {"sphere", "kugelKlein.dae", FileFormat::Collada, BuildSphere},
        {"skybox", "skybox_cube.x", FileFormat::DirectX, BuildSkyboxCube},
    };
    return models;
}

// Compares whole strings, case included, and returns the first match: "dude" and "dudeTest03.dae"
// find the same entry. The caller must not delete the result.
const ModelEntry* FindModel(const std::string& keyOrFile)
{
    for (const ModelEntry& entry : CatalogueModels())
        if (keyOrFile == entry.key || keyOrFile == entry.file)
            return &entry;
    return nullptr;
}

bool WriteModel(const ModelEntry& entry, const std::string& folder)
{
    // The conversion comes first, so the writers receive geometry and joints with fileTransform
    // already applied and reset to identity.
    ModelData fileModel = ToFileFrame(entry.build());
    std::string path = folder + "/" + entry.file;
    switch (entry.format)
    {
    case FileFormat::Collada: return WriteCollada(fileModel, path);
    case FileFormat::DirectX: return WriteDirectX(fileModel, path, 25.0f);
    case FileFormat::Obj: return WriteObj(fileModel, path);
    }
    // Reached only if the format holds none of the enum's named values; it then counts as a failed
    // write.
    return false;
}

} // namespace meshgen
} // namespace tav
