// DirectX model files whose indices leave their mesh are refused before the importer reads them
// (it writes skin weights at those indices unchecked); sound files pass and still import.
#include "assets/DirectXIndexCheck.h"
#include "assets/Model.h"
#include "engine/LogCapture.h"
#include "tests/assets/ModelFixtures.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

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
                     const std::string& normalFaces = "3;0,0,0;,\n 3;0,0,0;;")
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

} // namespace
} // namespace tav
