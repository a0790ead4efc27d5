/*
 * Holds a fixed table of models and turns each row into a loaded, registered model with its
 * materials, normal maps and animation clips set. LoadCatalogueModels walks the table from
 * CatalogueModels, loads each file with the matrix from CatalogueBaseMatrix, registers the model
 * and hands it to PrepareCatalogueModel. That function replays the row's data in a fixed order,
 * and later steps can overwrite earlier ones, so the order inside a row is part of its meaning.
 * Texture keys are looked up in the ResourceManager while a row is prepared, so the textures have
 * to be registered before the load starts.
 */
#include "demo/ModelCatalogue.h"

#include "assets/Model.h"
#include "assets/ResourceManager.h"
#include "assets/Texture.h"
#include "engine/FourCC.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tav
{

namespace
{

using Setting = CatalogueModelSetting;

// The helpers below fill CatalogueModelSetting by position: kind, colour, value, texture key,
// mesh. ApplySetting reads only the fields its kind needs, so the others hold fillers. A single
// number becomes a grey: Ambient(0.1f) stores (0.1, 0.1, 0.1).
Setting Ambient(float v)
{
    return {Setting::Ambient, glm::vec3(v), 0.0f, "", -1};
}
Setting Emissive(const glm::vec3& c)
{
    return {Setting::Emissive, c, 0.0f, "", -1};
}
Setting Diffuse(const glm::vec3& c)
{
    return {Setting::Diffuse, c, 0.0f, "", -1};
}
Setting Diffuse(float v)
{
    return Diffuse(glm::vec3(v));
}
Setting Specular(float v)
{
    return {Setting::Specular, glm::vec3(v), 0.0f, "", -1};
}
Setting Shininess(float v)
{
    return {Setting::Shininess, glm::vec3(0.0f), v, "", -1};
}
Setting BumpScaling(float v)
{
    return {Setting::BumpScaling, glm::vec3(0.0f), v, "", -1};
}
Setting Reflectivity(float v)
{
    return {Setting::Reflectivity, glm::vec3(0.0f), v, "", -1};
}
Setting RefractionIndex(float v)
{
    return {Setting::RefractionIndex, glm::vec3(0.0f), v, "", -1};
}
// Left at its default, mesh is -1 and the texture goes to every mesh; an index from 0 up picks one
// mesh, so DiffuseTexture("head", 0) touches the first only.
Setting DiffuseTexture(const char* key, int mesh = -1)
{
    return {Setting::DiffuseTexture, glm::vec3(0.0f), 0.0f, key, mesh};
}
Setting NormalTexture(const char* key, int mesh = -1)
{
    return {Setting::NormalTexture, glm::vec3(0.0f), 0.0f, key, mesh};
}

// The two zero times are not read, because PrepareCatalogueModel calls the AddAnimationClip
// overload without times when whole is set.
CatalogueClip Whole(const char* id, double rate)
{
    return {MakeFourCC(id), true, 0.0, 0.0, rate};
}
// Start and end are handed on unchanged. The dude row writes them as frame over rate: walk runs
// from 35 / 24 to 65 / 24, about 1.46 to 2.71, which is 30 frames at 24 per second.
CatalogueClip Clip(const char* id, double start, double end, double rate)
{
    return {MakeFourCC(id), false, start, end, rate};
}

// PrepareCatalogueModel makes one GenerateVAOs call per entry. These lists are globals of this
// file that CatalogueModels copies on its first call, so that call must not come from another
// file's static initialiser, which may run before they are filled.
const std::vector<VertexData> SKINNED = {0x01, 0x09, 0x13, 0x93, 0x1b, 0x9b};
const std::vector<VertexData> STATIC = {0x01, 0x13, 0x93};

// Left is a diffuse texture key, right the normal map for meshes that use it. MatchNormalMaps
// takes the first pair that fits a mesh, so of two pairs with the same left texture the second
// would have no effect.
const std::vector<std::pair<std::string, std::string>> HALLWAY_NORMAL_MAPS = {
    {"ceiling", "ceilingNM"},
    {"Door", "DoorNM"},
    {"DoorWall", "DoorWallNM"},
    {"floor_10", "floor_10NM"},
    {"floorGrid2", "floorGrid2NM"},
    {"kuehlerbox", "kuehlerboxNM"},
    {"Rohr", "RohrNM"},
    {"RohrSmall", "RohrSmallNM"},
    {"schraegeUnten2", "schraegeUnten2NM"},
    {"seite", "seiteNM"},
    {"sideFloor_02", "sideFloor_02NM"},
    {"WindowWall", "WindowWallNM"},
    {"WindowSteher", "WindowSteherNM"},
    {"lightWhite", "lightWhiteNM"},
};

const std::vector<std::pair<std::string, std::string>> HANGAR_NORMAL_MAPS = {
    {"HangarTex/cable.jpg", "HangarTex/cableNM.jpg"},
    {"HangarTex/girder.jpg", "HangarTex/griderNM.jpg"},
    {"HangarTex/HangarCeilingpsd.jpg", "HangarTex/HangarCeilingpsdNM.jpg"},
    {"HangarTex/hangarFloor.jpg", "HangarTex/hangarFloorNM_2.jpg"},
    {"HangarTex/hangarwall.jpg", "HangarTex/hangarwall_nm.jpg"},
    {"HangarTex/HangarWallTop.jpg", "HangarTex/HangarWallTopNM.jpg"},
    {"HangarTex/hose05.jpg", "HangarTex/hoseNM.jpg"},
    {"HangarTex/pillar.jpg", "HangarTex/pillarNM.jpg"},
};

// Four rows use this list, the two doors through Join, so a change here reaches the god-ray mask,
// the hallway and both doors.
const std::vector<Setting> SET_SURFACE = {Ambient(1), Diffuse(1), Specular(0.6f), Shininess(100)};
const std::vector<Setting> DRONE_SETTINGS = {Ambient(0.02f), Emissive(glm::vec3(0.0f)), Diffuse(0.8f), Specular(0.6f)};
const std::vector<Setting> BOX_SETTINGS = {Ambient(0.1f), Diffuse(0.7f),           Specular(1),
                                           Shininess(80), DiffuseTexture("cgBox"), NormalTexture("cgBoxnm")};

// The first list is taken by value, so the shared constant passed in stays unchanged while the
// copy grows. The second list goes at the end and therefore wins where both set the same property.
std::vector<Setting> Join(std::vector<Setting> a, const std::vector<Setting>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<CatalogueModel>& CatalogueModels()
{
    // Rows are filled by position in the field order of CatalogueModel, so a field added in the
    // middle of the struct shifts every row. Settings run left to right and the last one of a kind
    // wins: dude starts with ambient 0.02, diffuse 0.8, specular 0.3 and shininess 100 but ends
    // with 1, 1, 0.6 and 50, while its black emissive stays. In the same way simpleQuad ends with
    // shininess 100, not 20.
    static const std::vector<CatalogueModel> models = {
        {"dwarf",
         "meshes/dwarf.x",
         0.1f,
         false,
         0x33,
         SKINNED,
         "",
         {Ambient(0.02f), Emissive(glm::vec3(0.0f)), Diffuse(0.8f), Specular(0.6f), Shininess(5),
          NormalTexture("normalmap3")},
         {},
         {Whole("slay", 0)}},
        {"dude",
         "meshes/dudeTest03.dae",
         0.1f,
         false,
         0x33,
         SKINNED,
         "",
         {Ambient(0.02f), Emissive(glm::vec3(0.0f)), Diffuse(0.8f), Specular(0.3f), Shininess(100),
          DiffuseTexture("head", 0), NormalTexture("head_NRM", 0), DiffuseTexture("jacket", 1),
          NormalTexture("jacket_NRM", 1), DiffuseTexture("pants", 2), NormalTexture("pants_NRM", 2),
          DiffuseTexture("upBodyC", 3), NormalTexture("upBodyC_NRM", 3), DiffuseTexture("upBodyC", 4),
          NormalTexture("upBodyC_NRM", 4), Ambient(1), Diffuse(1), Specular(0.6f), Shininess(50)},
         {},
         {Clip("run", 0, 30.0 / 24.0, 24), Clip("walk", 35.0 / 24.0, 65.0 / 24.0, 24),
          Clip("nooo", 80.0 / 24.0, 85.0 / 24.0, 24), Clip("noo1", 70.0 / 24.0, 85.0 / 24.0, 24),
          Clip("noo2", 86.0 / 24.0, 151.0 / 24.0, 24)}},
        {"drone",
         "meshes/test01.dae",
         0.035f,
         true,
         0x33,
         SKINNED,
         "",
         DRONE_SETTINGS,
         {},
         {Whole("yLL", 0), Clip("sud", 0, 6.4, 25), Clip("aaaw", 27.04, 30.24, 25), Clip("whaa", 25.64, 27, 25),
          Clip("hate", 30.28, 32, 25), Clip("lud", 6.4, 16, 25), Clip("leup", 6.4, 11.2, 25),
          Clip("ledn", 11.2, 16, 25), Clip("rud", 16.04, 25.6, 25), Clip("riup", 16, 20.8, 25),
          Clip("ridn", 20.8, 25.6, 25)}},
        {"droneMG",
         "meshes/MGAnimation90Deg.dae",
         0.035f,
         true,
         0x33,
         SKINNED,
         "",
         DRONE_SETTINGS,
         {},
         {Whole("mgan", 0), Clip("wout", 0, 3.6, 25), Clip("wfir", 3.6, 4.4, 25)}},
        {"companion cube",
         "meshes/companion_cube.obj",
         1.0f,
         false,
         0x25,
         STATIC,
         "",
         {DiffuseTexture("jpeg_oida"), Ambient(0.1f), Diffuse(0.7f), Specular(0.9f), Shininess(20),
          NormalTexture("normalmap2")},
         {},
         {}},
        {"kugelkackHalter",
         "meshes/kugelkackHalter.dae",
         0.02f,
         false,
         0x25,
         STATIC,
         "",
         {DiffuseTexture("kugelkack 02"), NormalTexture("kugelkack 01 NM"), Ambient(0.1f), Diffuse(0.7f),
          Specular(0.9f), Shininess(80)},
         {},
         {}},
        {"kugelkack",
         "meshes/kugelkack.dae",
         0.02f,
         false,
         0x25,
         STATIC,
         "",
         {DiffuseTexture("kugelkack 01", 0), NormalTexture("kugelkack 01 NM", 0), DiffuseTexture("kugelkack 02", 1),
          NormalTexture("kugelkack 02 NM", 1), Ambient(0.1f), Diffuse(0.7f), Specular(0.9f), Shininess(80)},
         {},
         {}},
        {"kugelkackSC",
         "meshes/kugelkackShadowCaster.dae",
         0.02f,
         false,
         0x25,
         STATIC,
         "",
         {DiffuseTexture("jpeg_oida"), Ambient(0.1f), Diffuse(0.7f), Specular(0.9f), Shininess(80)},
         {},
         {}},
        {"hangar boxes", "meshes/boxes.dae", 0.05f, false, 0x25, STATIC, "", BOX_SETTINGS, {}, {}},
        {"hangar boxes2", "meshes/boxes2.dae", 0.05f, false, 0x25, STATIC, "", BOX_SETTINGS, {}, {}},
        {"simpleQuad",
         "meshes/nmTest01.dae",
         0.05f,
         false,
         0x33,
         STATIC,
         "",
         {Ambient(0.1f), Diffuse(0.7f), Specular(0.3f), Shininess(20), DiffuseTexture("jpeg_oida"),
          NormalTexture("HangarTex/hangarFloorNM.jpg"), BumpScaling(100), Shininess(100)},
         {},
         {}},
        // No part of the demo fetches the landscape; any key that no other model uses serves.
        {"landscape model",
         "meshes/landscape.obj",
         0.05f,
         false,
         0x33,
         STATIC,
         "",
         {Ambient(0.1f), Diffuse(0.7f), Specular(0.3f), Shininess(20), DiffuseTexture("jpeg_oida"),
          NormalTexture("HangarTex/hangarFloorNM.jpg"), Shininess(100)},
         {},
         {}},
        {"dof",
         "meshes/ssao01.dae",
         0.05f,
         false,
         0x33,
         STATIC,
         "",
         {DiffuseTexture("jpeg_oida"), Ambient(0.1f), Diffuse(glm::vec3(0.9f, 0.3f, 0.5f)), Specular(0.3f),
          Shininess(20)},
         {},
         {}},
        {"tavGlas",
         "meshes/tavG.dae",
         0.005f,
         false,
         0x33,
         STATIC,
         "",
         {DiffuseTexture("jpeg_oida"), Ambient(0.1f), Diffuse(1), Specular(1), Shininess(100), Reflectivity(1),
          RefractionIndex(1)},
         {},
         {}},
        {"tavTav",
         "meshes/tavJ.dae",
         0.005f,
         false,
         0x33,
         STATIC,
         "tavTex/tavTex2.jpg",
         {Ambient(0.2f), Emissive(glm::vec3(0.35f, 0.07f, 0.0f)), Diffuse(1), Specular(1), Shininess(100)},
         {},
         {}},
        {"tavCap",
         "meshes/tavC.dae",
         0.005f,
         false,
         0x33,
         STATIC,
         "tavTex/deckel.jpg",
         {Ambient(0.1f), Diffuse(1), Specular(1), Shininess(100)},
         {},
         {}},
        {"startRaum",
         "meshes/startRaum.dae",
         0.05f,
         false,
         0x33,
         STATIC,
         "",
         {Ambient(0), Diffuse(1), Specular(0.5f), Shininess(100)},
         {},
         {}},
        {"hallwayGodRayMask", "meshes/godRayMaske.dae", 0.05f, false, 0x33, STATIC, "", SET_SURFACE, {}, {}},
        {"hallway", "meshes/hallwayNoDoors.dae", 0.05f, false, 0x33, STATIC, "", SET_SURFACE, HALLWAY_NORMAL_MAPS, {}},
        {"bigDoor",
         "meshes/bigDoor.dae",
         0.05f,
         false,
         0x33,
         STATIC,
         "",
         Join(SET_SURFACE, {NormalTexture("DoorNM")}),
         {},
         {}},
        {"smallDoor",
         "meshes/smallDoor.dae",
         0.05f,
         false,
         0x33,
         STATIC,
         "",
         Join(SET_SURFACE, {NormalTexture("DoorNM")}),
         {},
         {}},
        {"hallway windows",
         "meshes/FensterScheiben.dae",
         0.05f,
         false,
         0x33,
         {0x01, 0x03, 0x13, 0x93},
         "",
         {Ambient(0.7f), Diffuse(1), Specular(1), Shininess(100), Reflectivity(0.5f)},
         {},
         {}},
        {"hangar",
         "meshes/hangarNM.dae",
         0.05f,
         false,
         0x33,
         STATIC,
         "",
         {Ambient(0.2f), Diffuse(1), Specular(0.6f), Shininess(100), NormalTexture("normalmap3")},
         HANGAR_NORMAL_MAPS,
         {}},
        {"sphere",
         "meshes/kugelKlein.dae",
         1.0f,
         false,
         0x04,
         {0x01, 0x13},
         "",
         {DiffuseTexture("jpeg_oida"), Ambient(0.1f), Diffuse(glm::vec3(0.0f)), Specular(1), Shininess(100),
          Reflectivity(1), RefractionIndex(1)},
         {},
         {}},
        {"skybox",
         "meshes/skybox_cube.x",
         1.0f,
         false,
         0x13,
         {},
         "",
         {DiffuseTexture("jpeg_oida"), Ambient(1), Diffuse(1), Reflectivity(1)},
         {},
         {}},
    };
    return models;
}

glm::mat4 CatalogueBaseMatrix(const CatalogueModel& entry)
{
    glm::mat4 scale = glm::scale(glm::mat4(1.0f), glm::vec3(entry.scale));
    if (!entry.turned)
        return scale;
    // The scale applies first and the half turn second, which negates x and z and keeps y. With
    // the drone's 0.035, the point (100, 10, 0) becomes (3.5, 0.35, 0) and then (-3.5, 0.35, 0).
    return glm::rotate(glm::mat4(1.0f), glm::radians(180.0f), glm::vec3(0.0f, 1.0f, 0.0f)) * scale;
}

namespace
{

void ApplySetting(Model& model, const CatalogueModelSetting& s)
{
    ResourceManager& resources = ResourceManager::GetInstance();
    // There is no default case, so a Kind added to the enum does nothing until it gets a case
    // here.
    switch (s.kind)
    {
    case Setting::Ambient: model.SetAmbientColorAll(s.colour); break;
    case Setting::Emissive: model.SetEmissiveColorAll(s.colour); break;
    case Setting::Diffuse: model.SetDiffuseColorAll(s.colour); break;
    case Setting::Specular: model.SetSpecularColorAll(s.colour); break;
    case Setting::Shininess: model.SetShininessAll(s.value); break;
    case Setting::BumpScaling: model.SetBumpScalingAll(s.value); break;
    case Setting::Reflectivity: model.SetReflectivityAll(s.value); break;
    case Setting::RefractionIndex: model.SetRefractionIndexAll(s.value); break;
    case Setting::DiffuseTexture:
    case Setting::NormalTexture:
    {
        // An unregistered key answers an empty texture, which clears the slot.
        const std::shared_ptr<Texture>& texture = resources.GetTexture(s.texture);
        bool diffuse = s.kind == Setting::DiffuseTexture;
        // The negative test comes first, because casting -1 to uint32_t gives 4294967295, which
        // would fail the range test below instead of meaning every mesh.
        if (s.mesh < 0)
        {
            if (diffuse)
                model.SetDiffuseTextureAll(texture);
            else
                model.SetNormalTextureAll(texture);
        }
        else if (static_cast<uint32_t>(s.mesh) < model.GetMeshCount())
        {
            // Reached only for an index the model has: with four meshes, 0 to 3 pass and 4 is
            // skipped without a message.
            if (diffuse)
                model.SetDiffuseTexture(static_cast<uint32_t>(s.mesh), texture);
            else
                model.SetNormalTexture(static_cast<uint32_t>(s.mesh), texture);
        }
        break;
    }
    }
}

// Textures are the same when their GL handles are; a mesh without a diffuse texture and a pair
// whose left key is not registered match nothing.
void MatchNormalMaps(Model& model, const std::vector<std::pair<std::string, std::string>>& pairs)
{
    ResourceManager& resources = ResourceManager::GetInstance();
    for (uint32_t i = 0; i < model.GetMeshCount(); ++i)
    {
        // This is the diffuse texture as the settings left it, so a DiffuseTexture setting in the
        // same row changes which pairs match.
        const std::shared_ptr<Texture>& diffuse = model.GetMeshEntry(i).m_material->m_diffuseTexture;
        if (!diffuse)
            continue;
        for (const auto& pair : pairs)
        {
            const std::shared_ptr<Texture>& left = resources.GetTexture(pair.first);
            if (left && left->GetHandle() == diffuse->GetHandle())
            {
                // If the right-hand key is not registered, the empty texture clears the mesh's
                // normal slot, and the search still ends here.
                model.SetNormalTexture(i, resources.GetTexture(pair.second));
                break;
            }
        }
    }
}

} // namespace

void PrepareCatalogueModel(Model& model, const CatalogueModel& entry)
{
    // Only tavTav and tavCap name a texture here. It is set before GenerateVAOs runs, and a
    // DiffuseTexture setting in the same row would replace it.
    if (!entry.diffuseBeforeVertexArrays.empty())
        model.SetDiffuseTextureAll(ResourceManager::GetInstance().GetTexture(entry.diffuseBeforeVertexArrays));
    for (VertexData config : entry.vertexArrays)
        model.GenerateVAOs(config);
    for (const CatalogueModelSetting& setting : entry.settings)
        ApplySetting(model, setting);
    // Runs after the settings so that a match overrides them: hangar first puts normalmap3 on
    // every mesh, then the meshes whose diffuse texture is in HANGAR_NORMAL_MAPS get their own map
    // and the rest keep normalmap3.
    if (!entry.normalMapMatching.empty())
        MatchNormalMaps(model, entry.normalMapMatching);
    // A clip the model refuses is logged by AddAnimationClip; loading goes on.
    for (const CatalogueClip& clip : entry.clips)
        if (clip.whole)
            model.AddAnimationClip(clip.id, clip.defaultTicksPerSecond);
        else
            model.AddAnimationClip(clip.id, 0, clip.start, clip.end, clip.defaultTicksPerSecond);
}

void LoadCatalogueModels()
{
    for (const CatalogueModel& entry : CatalogueModels())
    {
        std::shared_ptr<Model> model = Model::Load(entry.file, CatalogueBaseMatrix(entry), entry.flags);
        // This loop then leaves the key unregistered, so code that asks for the model has to cope
        // with its absence, as SceneBase::CreateModel does with a warning and a null result.
        if (!model)
            continue;
        // The model is registered before it is prepared. PrepareCatalogueModel then works on the
        // same object through the local pointer, so a model fetched by key is ready only once its
        // row is done.
        ResourceManager::GetInstance().AddModel(entry.key, model);
        PrepareCatalogueModel(*model, entry);
    }
}

} // namespace tav
