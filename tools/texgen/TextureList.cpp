/*
 * Holds the catalogue of generated files: path, size, bit depth and how files group into mipmap
 * chains or cube maps. MakeList assembles it from small helpers, one for each shape of entry:
 * plain pictures, normal-map chains and sky cubes; font metrics are appended directly.
 * GeneratedFiles builds the list on its first call and shares that one copy, which
 * FindGeneratedFile searches. The entries only describe files; nothing here writes or opens them.
 */
#include "tools/texgen/TextureList.h"

#include <cstdio>
#include <map>

namespace texgen
{

namespace
{

// Kind, role, group and level keep their defaults, so the entry is a standalone picture. Chain
// levels and cube faces need their own helpers, which fill in those fields.
void Add(std::vector<GeneratedFile>& list, const std::string& path, int width, int height, int bits)
{
    GeneratedFile f;
    f.path = path;
    f.width = width;
    f.height = height;
    f.bitsPerPixel = bits;
    list.push_back(f);
}

void AddSquare(std::vector<GeneratedFile>& list, const std::string& path, int size, int bits)
{
    Add(list, path, size, size, bits);
}

// A normal-map chain: the level-0 file, then one file per halving size down to 1.
void AddChain(std::vector<GeneratedFile>& list, const std::string& folder, const std::string& levelZero,
              const std::string& stem, const std::string& suffix, int size)
{
    // The path of the level-0 file doubles as the key that ties all levels of the chain together.
    const std::string group = folder + levelZero;
    int level = 0;
    // Integer halving ends the loop after size 1, since 1 / 2 is 0. A size of 256 gives nine
    // levels, 0 to 8, and 512 gives ten.
    for (int s = size; s >= 1; s /= 2, ++level)
    {
        GeneratedFile f;
        // Only level 0 has a name of its own; the others carry their size. For the 256 chain of
        // cgbox, level 0 is cgboxnm256_NRM.tga and level 1 is cgboxnm128_NRM.tga.
        f.path = level == 0 ? group : folder + stem + std::to_string(s) + suffix;
        f.width = f.height = s;
        f.bitsPerPixel = 24;
        f.role = FileRole::Level;
        f.group = group;
        f.level = level;
        list.push_back(f);
    }
}

void AddCube(std::vector<GeneratedFile>& list, const std::string& suffix, int size)
{
    // The index in this array becomes the face's level, so the order carries meaning. It must stay
    // the same as the names in SkyFace, which writes these files.
    const char* const faces[] = {"left", "front", "right", "back", "top", "bottom"};
    const std::string folder = "textures/skybox25/";
    for (int i = 0; i < 6; ++i)
    {
        GeneratedFile f;
        f.path = folder + faces[i] + suffix + ".jpg";
        f.width = f.height = size;
        f.bitsPerPixel = 24;
        f.role = FileRole::CubeFace;
        // All six faces share the path of the left face as their group, so for suffix "256" the
        // key is textures/skybox25/left256.jpg.
        f.group = folder + "left" + suffix + ".jpg";
        f.level = i;
        list.push_back(f);
    }
}

std::vector<GeneratedFile> MakeList()
{
    std::vector<GeneratedFile> l;
    AddSquare(l, "textures/dwarf.jpg", 256, 24);
    AddSquare(l, "textures/axe.jpg", 256, 24);
    AddSquare(l, "textures/grass.jpg", 512, 24);
    AddSquare(l, "textures/white.tga", 16, 24);
    AddSquare(l, "textures/rnm.tga", 64, 24);
    AddSquare(l, "textures/jpeg_oida.jpg", 512, 24);
    AddSquare(l, "textures/rnm2.tga", 64, 24);
    AddSquare(l, "textures/rg_noise_819rot.bmp", 256, 24);
    AddSquare(l, "textures/Steam_A.tga", 128, 32);
    AddSquare(l, "textures/first_person_muzzle_flash.PNG", 256, 32);
    Add(l, "textures/TAV_Logo.png", 1024, 576, 32);

    // Hallway colour maps and their normal maps (same size; three normal files are named apart).
    const std::pair<const char*, int> hallway[] = {
        {"ceiling", 512},    {"Door", 512},         {"DoorWall", 512}, {"floor_10", 512},  {"floorGrid2", 512},
        {"kuehlerbox", 512}, {"Rohr", 256},         {"RohrSmall", 256}, {"schraegeUnten2", 512},
        {"seite", 512},      {"sideFloor_02", 512}, {"WindowWall", 512}, {"WindowSteher", 256},
        {"lightWhite", 256}};
    for (const auto& [name, size] : hallway)
        AddSquare(l, std::string("textures/tex/JPEG/") + name + ".jpg", size, 24);
    // Full replacements for the file name, to which no NM is added. The map is only used for
    // lookups, so its sorting does not affect the order of the list.
    const std::map<std::string, std::string> renamed = {
        {"floor_10", "gangFloor"}, {"sideFloor_02", "sideFloor_NM"}, {"WindowWall", "WindowWall3NM"}};
    for (const auto& [name, size] : hallway)
    {
        // For example, ceiling is not in the map and becomes ceilingNM.jpg, while floor_10 becomes
        // gangFloor.jpg.
        const auto it = renamed.find(name);
        const std::string file = it != renamed.end() ? it->second : std::string(name) + "NM";
        AddSquare(l, "textures/tex/nm/" + file + ".jpg", size, 24);
    }

    AddSquare(l, "textures/DroneTexture/fin.jpg", 512, 24);
    AddSquare(l, "textures/DroneTexture/main.jpg", 1024, 24);
    AddSquare(l, "textures/DroneTexture/mainRed.jpg", 1024, 24);
    AddSquare(l, "textures/DroneTexture/mgTex.jpg", 512, 24);

    const std::pair<const char*, int> hangar[] = {
        {"cable", 256},        {"girder", 512}, {"HangarCeilingpsd", 512}, {"hangarFloor", 1024},
        {"hangarwall", 512},   {"HangarWallTop", 512}, {"hose05", 256}, {"pillar", 512}};
    for (const auto& [name, size] : hangar)
        AddSquare(l, std::string("textures/HangarTex/") + name + ".jpg", size, 24);
    // These names are spelled out because they follow no single rule: compare griderNM with
    // girder, hangarwall_nm with hangarwall, and hoseNM with hose05. hangarFloor also has two
    // normal maps, so the two tables differ in length.
    const std::pair<const char*, int> hangarNormals[] = {
        {"cableNM", 256},       {"griderNM", 512},       {"HangarCeilingpsdNM", 512}, {"hangarFloorNM", 1024},
        {"hangarFloorNM_2", 1024}, {"hangarwall_nm", 512}, {"HangarWallTopNM", 512},   {"hoseNM", 256},
        {"pillarNM", 512}};
    for (const auto& [name, size] : hangarNormals)
        AddSquare(l, std::string("textures/HangarTex/") + name + ".jpg", size, 24);

    for (int i = 0; i < 20; ++i)
    {
        char path[64];
        // The number is padded to four digits, giving splatter0000.png to splatter0019.png. The
        // longest path takes 39 characters, well within the buffer.
        std::snprintf(path, sizeof path, "textures/BloodSplatter/splatter%04d.png", i);
        Add(l, path, 1024, 576, 32);
    }

    AddSquare(l, "textures/tavTex/emblem.png", 512, 32);
    AddSquare(l, "textures/tavTex/tavTex2.jpg", 512, 24);
    AddSquare(l, "textures/tavTex/deckel.jpg", 256, 24);
    AddSquare(l, "textures/tavTex/lightWhite.jpg", 256, 24);

    AddSquare(l, "textures/cgbox/cgbox.png", 512, 32);
    AddChain(l, "textures/cgbox/", "cgboxnm256_NRM.tga", "cgboxnm", "_NRM.tga", 256);
    AddSquare(l, "textures/kugelkack/kugelkack.jpg", 512, 24);
    AddChain(l, "textures/kugelkack/", "kugelkacknm.jpg", "kugelkacknm", ".jpg", 512);
    AddSquare(l, "textures/kugelkack/mid.jpg", 512, 24);
    AddChain(l, "textures/kugelkack/", "midNo.jpg", "midNo", ".jpg", 512);
    for (const char* part : {"head", "jacket", "pants", "upBodyC"})
    {
        const std::string name = part;
        AddSquare(l, "textures/dude/" + name + ".tga", 1024, 24);
        // The stem already ends in _NRM, so the size follows it: head_NRM.tga is level 0 at 1024
        // and head_NRM512.tga is level 1.
        AddChain(l, "textures/dude/", name + "_NRM.tga", name + "_NRM", ".tga", 1024);
    }

    // Suffixes and sizes have to agree with the sets in AddSkyJobs, or the list would name sky
    // files that the jobs do not write in that size.
    AddCube(l, "", 1024);
    AddCube(l, "256", 256);
    AddCube(l, "512", 512);

    AddSquare(l, "textures/3908-normal.jpg", 512, 24);
    AddSquare(l, "textures/4714-normal.jpg", 512, 24);
    AddSquare(l, "textures/normal.jpg", 512, 24);

    for (const char* font : {"Arial2", "Arial2b", "consolaB"})
    {
        AddSquare(l, std::string("fonts/") + font + ".tga", 1024, 32);
        // Each font is a pair: a 32-bit picture and a text file of the same base name. The text
        // entry leaves size and depth at 0, so code that checks pictures must look at the kind
        // first.
        GeneratedFile metrics;
        metrics.path = std::string("fonts/") + font + ".csv";
        metrics.kind = FileKind::Metrics;
        l.push_back(metrics);
    }
    return l;
}

} // namespace

const std::vector<GeneratedFile>& GeneratedFiles()
{
    // Built once on first use; the language makes this initialisation safe when several threads
    // arrive together. The list is never changed afterwards, so references and pointers to its
    // entries stay valid.
    static const std::vector<GeneratedFile> list = MakeList();
    return list;
}

const GeneratedFile* FindGeneratedFile(const std::string& path)
{
    // A linear search for the exact path, including upper and lower case:
    // first_person_muzzle_flash.png would not find the entry ending in .PNG. The result points
    // into the shared list, so callers must not free it.
    for (const GeneratedFile& f : GeneratedFiles())
        if (f.path == path)
            return &f;
    return nullptr;
}

} // namespace texgen
