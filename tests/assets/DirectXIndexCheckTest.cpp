// DirectX model files whose indices leave their mesh are refused before the importer reads them
// (it writes skin weights at those indices unchecked); sound files pass and still import.
#include "assets/DirectXIndexCheck.h"
#include "assets/Model.h"
#include "engine/LogCapture.h"
#include "tests/assets/ModelFixtures.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace tav
{
namespace
{

using fixtures::WriteFixture;

/// A skinned quad (4 vertices, 2 triangles) with two bones; the pieces a case replaces are
/// arguments.
std::string SkinnedX(const std::string& header = "xof 0303txt 0032", const std::string& rootIndices = "0,1,2",
                     const std::string& faces = "3;0,1,2;,\n    3;0,2,3;;",
                     const std::string& normalFaces = "3;0,0,0;,\n 3;0,0,0;;", const std::string& materials = "")
{
    return header + R"(
// exported by hand
template SkinWeights {
 <6F0D123B-BAD2-4167-A0D0-80224F25FABB>
 STRING transformNodeName;
 DWORD nWeights;
 array DWORD vertexIndices[nWeights];
}
Frame Root {
  FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0;; }
  Frame Arm {
    FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,1.0,0.0,1.0;; }
  }
  Mesh quad {
    4;
    0.0;0.0;0.0;,
    1.0;0.0;0.0;,
    1.0;1.0;0.0;,
    0.0;1.0;0.0;;
    2;
    )" + faces + R"(
    MeshNormals { 1; 0.0;0.0;1.0;; 2; )" + normalFaces + R"( }
    MeshTextureCoords { 4; 0.0;0.0;, 1.0;0.0;, 1.0;1.0;, 0.0;1.0;; }
    )" + materials + R"(
    XSkinMeshHeader { 1; 3; 2; }
    SkinWeights {
      "Root";
      3;
      )" + rootIndices + R"(;
      1.0,1.0,1.0;
      1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0;;
    }
    SkinWeights {
      "Arm";
      1;
      3;
      1.0;
      1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,-1.0,0.0,1.0;;
    }
  }
}
)";
}

const std::string RED = "Material red { 1.0;0.0;0.0;1.0;; 1.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }";

/// The skinned quad with a material list of this content.
std::string WithMaterials(const std::string& list)
{
    return SkinnedX("xof 0303txt 0032", "0,1,2", "3;0,1,2;,\n    3;0,2,3;;", "3;0,0,0;,\n 3;0,0,0;;",
                    "MeshMaterialList { " + list + " }");
}

struct Case
{
    const char* name;
    std::string content;
    bool passes;
    const char* problem; ///< part of the reason for a refused file
};

TEST(DirectXIndexCheck, RefusesIndicesOutsideTheirMeshAndPassesSoundFiles)
{
    const Case cases[] = {
        {"sound", SkinnedX(), true, ""},
        {"skin index past the vertices", SkinnedX("xof 0303txt 0032", "0,1,4"), false,
         "SkinWeights vertex index 4 in a mesh of 4 vertices"},
        {"skin index huge", SkinnedX("xof 0303txt 0032", "0,4294967295,2"), false,
         "SkinWeights vertex index 4294967295 in a mesh of 4"},
        {"skin index -1", SkinnedX("xof 0303txt 0032", "0,-1,2"), false, "SkinWeights vertex index out of range"},
        {"skin index not a number", SkinnedX("xof 0303txt 0032", "0,1x,2"), false, "not a number"},
        {"face index past the vertices", SkinnedX("xof 0303txt 0032", "0,1,2", "3;0,1,2;,\n 3;0,9,3;;"), false,
         "position face 1 uses index 9 of 4"},
        {"normal face index past the normals",
         SkinnedX("xof 0303txt 0032", "0,1,2", "3;0,1,2;,\n 3;0,2,3;;", "3;0,0,0;,\n 3;0,1,0;;"), false,
         "normal face 1 uses index 1 of 1"},
        {"binary form", SkinnedX("xof 0303bin 0032"), false, "not in text form"},
        // The importer looks a face's material up among those the list holds, unchecked.
        {"sound material list", WithMaterials("1; 2; 0,0;; " + RED), true, ""},
        {"sound material reference", WithMaterials("1; 2; 0,1;; { red } " + RED), true, ""},
        {"one index for every face", WithMaterials("1; 1; 0;; " + RED), true, ""},
        {"material list line given twice", WithMaterials("1; 2; 2; 0,0;; " + RED), false,
         "a MeshMaterialList face of material 2 where the list holds 0 materials"},
        {"face of a material past the list", WithMaterials("1; 2; 0,1;; " + RED), false,
         "a MeshMaterialList face of material 1 where the list holds 1 material"},
        {"material index -1", WithMaterials("1; 2; 0,-1;; " + RED), false,
         "a MeshMaterialList face of material out of range where the list holds 1 material"},
        {"material index not a number", WithMaterials("1; 2; 0,x;; " + RED), false,
         "a MeshMaterialList face material that is not a number"},
        {"not a DirectX file", "<?xml version=\"1.0\"?>\n<COLLADA/>\n", true, ""},
    };
    for (const Case& c : cases)
    {
        std::string problem;
        EXPECT_EQ(DirectXIndexCheck::CheckContent(c.content, problem), c.passes) << c.name << ": " << problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    }
}

TEST(DirectXIndexCheck, TheGeneratedDirectXModelsPass)
{
    for (const char* name : {"dwarf.x", "skybox_cube.x"})
    {
        std::string problem;
        EXPECT_TRUE(DirectXIndexCheck::CheckFile(DataDir() + "/meshes/" + name, problem)) << name << ": " << problem;
    }
}

TEST(DirectXIndexCheck, TheGeneratedDwarfWithABrokenSkinIndexIsRefusedWithItsName)
{
    // The generator's dwarf with one vertex index of its first SkinWeights block set to -1, then
    // to a huge value: the importer would write outside the mesh for either.
    std::ifstream in(DataDir() + "/meshes/dwarf.x", std::ios::binary);
    ASSERT_TRUE(in.is_open());
    const std::string dwarf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t block = dwarf.find("SkinWeights");
    ASSERT_NE(block, std::string::npos);
    const size_t index = dwarf.find(",5,", block);
    ASSERT_NE(index, std::string::npos);

    const std::string dir = MakeTempDir("directx_check");
    for (const char* value : {"-1", "4000000000"})
    {
        std::string broken = dwarf;
        broken.replace(index + 1, 1, value);
        const std::string path = WriteFixture(dir, "dwarf.x", broken);
        LogCapture log;
        Model model;
        EXPECT_FALSE(model.ImportFromFile(path, 0x33)) << value;
        EXPECT_EQ(model.GetScene(), nullptr);
        ASSERT_EQ(log.Count(LOG_ERROR), 1u) << log.Text();
        EXPECT_TRUE(log.Contains("ERROR:   Model file '" + path + "' is refused before import: a SkinWeights vertex index"))
            << log.Text();
    }

    // The importer goes on: the sound file imports afterwards, in the same process.
    const std::string path = WriteFixture(dir, "dwarf.x", dwarf);
    LogCapture log;
    Model model;
    EXPECT_TRUE(model.ImportFromFile(path, 0x33)) << log.Text();
    EXPECT_EQ(log.Count(LOG_ERROR), 0u) << log.Text();
}

TEST(DirectXIndexCheck, TheGeneratedSkyboxWithAMaterialListLineGivenTwiceIsRefusedWithItsName)
{
    // The face count of the skybox's material list given twice: the importer took it for the
    // first face's material, did not read the material after the list's indices, and crashed
    // looking up material 12 among none.
    std::ifstream in(DataDir() + "/meshes/skybox_cube.x", std::ios::binary);
    ASSERT_TRUE(in.is_open());
    const std::string skybox((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t list = skybox.find("MeshMaterialList {");
    ASSERT_NE(list, std::string::npos);
    const size_t count = skybox.find("12;", list);
    ASSERT_NE(count, std::string::npos);
    std::string broken = skybox;
    broken.insert(count, "12;\n");
    // The check stops at the last index, which the importer found after the face count.
    const auto indices = static_cast<std::ptrdiff_t>(broken.find("0,0,", count));
    ASSERT_GT(indices, 0);

    const std::string dir = MakeTempDir("directx_materials");
    const std::string path = WriteFixture(dir, "skybox_cube.x", broken);
    LogCapture log;
    Model model;
    EXPECT_FALSE(model.ImportFromFile(path, 0x1));
    EXPECT_EQ(model.GetScene(), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
    EXPECT_EQ(log.Lines()[0], "ERROR:   Model file '" + path +
                                  "' is refused before import: a MeshMaterialList face of material 12 where the "
                                  "list holds 0 materials (line " +
                                  std::to_string(1 + std::count(broken.begin(), broken.begin() + indices, '\n')) +
                                  ")")
        << log.Text();

    // A sound list imports, its faces with their material.
    LogCapture quiet;
    EXPECT_TRUE(model.ImportFromFile(WriteFixture(dir, "sound.x", WithMaterials("1; 2; 0,0;; " + RED)), 0x1))
        << quiet.Text();
    EXPECT_EQ(quiet.Count(LOG_ERROR), 0u) << quiet.Text();
}

} // namespace
} // namespace tav
