// A material library with statements before its first material is refused before the importer
// reads it (a texture statement there crashed the importer); its mesh is read without it.
#include "assets/MaterialLibraryCheck.h"
#include "assets/Model.h"
#include "engine/LogCapture.h"
#include "tests/assets/ModelFixtures.h"
#include "tests/support/TestPaths.h"

#include <assimp/scene.h>
#include <gtest/gtest.h>

namespace tav
{
namespace
{

using fixtures::WriteFixture;

TEST(MaterialLibraryCheck, RefusesStatementsBeforeTheFirstMaterial)
{
    struct Case
    {
        const char* content;
        bool passes;
        const char* problem;
    };
    const Case cases[] = {
        {"newmtl m\nKa 0.2 0.2 0.2\nKd 0.8 0.8 0.8\nmap_Kd a.jpg\n", true, ""},
        {"# exported\n\n  \r\nnewmtl m\nmap_Kd a.jpg\n", true, ""},
        {"", true, ""},
        {"n\nKa 0.2 0.2 0.2\nKd 0.8 0.8 0.8\nmap_Kd a.jpg\n", false, "'n' before any 'newmtl' (line 1)"},
        {"map_Kd a.jpg\nnewmtl m\n", false, "'map_Kd' before any 'newmtl' (line 1)"},
        {"# exported\nKd 1 1 1\nnewmtl m\n", false, "'Kd' before any 'newmtl' (line 2)"},
        {"newmt m\nbump b.jpg\n", false, "'newmt' before any 'newmtl' (line 1)"},
    };
    for (const Case& c : cases)
    {
        std::string problem;
        EXPECT_EQ(MaterialLibraryCheck::CheckContent(c.content, problem), c.passes) << c.content << problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.content << problem;
    }
}

TEST(MaterialLibraryCheck, ARefusedLibraryIsNamedAndTheMeshLoadsWithoutIt)
{
    // The generated cube's library with its first line cut to "n": its statements come before
    // any material.
    const std::string dir = MakeTempDir("mtl_check");
    const std::string library = WriteFixture(dir, "cube.mtl", "n\nKd 0.8 0.8 0.8\nmap_Kd cube.bmp\n");
    fixtures::WriteBmp(dir, "cube.bmp", 255, 0, 0);
    const std::string path = WriteFixture(dir, "cube.obj",
                                          "mtllib cube.mtl\no tri\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n"
                                          "usemtl cube\nf 1/1/1 2/1/1 3/1/1\n");
    LogCapture log;
    Model model;
    EXPECT_TRUE(model.ImportFromFile(path, MOLF_triangulate)) << log.Text();
    ASSERT_NE(model.GetScene(), nullptr);
    EXPECT_EQ(model.GetScene()->mNumMeshes, 1u);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines()[0], "ERROR:   Material library '" + library + "' of mesh '" + path +
                                  "' is refused before import: 'n' before any 'newmtl' (line 1); the mesh is read "
                                  "without it")
        << log.Text();
    // Every further line is the importer's, about the mesh without its library.
    for (const std::string& line : log.Lines())
        EXPECT_NE(line.find("'" + path + "'"), std::string::npos) << line;

    // The library mended: the next import in the same process reads it without a complaint.
    WriteFixture(dir, "cube.mtl", "newmtl cube\nKd 0.8 0.8 0.8\nmap_Kd cube.bmp\n");
    LogCapture quiet;
    EXPECT_TRUE(model.ImportFromFile(path, MOLF_triangulate)) << quiet.Text();
    EXPECT_EQ(quiet.Count(LOG_ERROR), 0u) << quiet.Text();
    // No texture is registered here: the one line says that the library's texture finds none.
    EXPECT_EQ(quiet.Count(LOG_WARNING), 1u) << quiet.Text();
    EXPECT_TRUE(quiet.Contains("WARNING: Model file '" + path +
                               "': texture 'cube.bmp' of mesh 0 finds no registered texture; the mesh is drawn without "
                               "it"))
        << quiet.Text();
}

} // namespace
} // namespace tav
