// Damage the importer reads past: its warnings and errors logged with the file's name, its
// structure check on, a mesh collapsed to a point named, a broken material library named.
#include "assets/Model.h"
#include "engine/LogCapture.h"
#include "tests/assets/ModelFixtures.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

namespace tav
{
namespace
{

using fixtures::WriteFixture;

const char* const kTriangleObj = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n";

TEST(ModelDamage, ACollapsedColladaMeshIsKeptWithAWarningNamingTheFile)
{
    // The first mesh's positions overwritten with one point: sound in form, damaged in value.
    // (A stride of -1, which the importer reads as 0 to the same effect, is refused before import.)
    std::string collada = fixtures::TwoNodeCollada();
    const size_t array = collada.find("<float_array id=\"first-pos-arr\"");
    ASSERT_NE(array, std::string::npos);
    const size_t begin = collada.find('>', array) + 1;
    collada.replace(begin, collada.find("</float_array>", begin) - begin, "1 2 3 1 2 3 1 2 3");
    const std::string path = WriteFixture(MakeTempDir("model_damage"), "collapsed.dae", collada);

    LogCapture log;
    Model model;
    EXPECT_TRUE(model.ImportFromFile(path, MOLF_triangulate)) << log.Text();
    EXPECT_TRUE(log.Contains("WARNING: Model file '" + path + "': mesh 2 has all its 3 vertices at one point; it "
                             "draws nothing"))
        << log.Text();
    EXPECT_EQ(log.Count(LOG_ERROR), 0u) << log.Text();

    // The sound file says nothing.
    LogCapture quiet;
    const std::string soundPath = WriteFixture(MakeTempDir("model_damage"), "sound.dae", fixtures::TwoNodeCollada());
    EXPECT_TRUE(model.ImportFromFile(soundPath, MOLF_triangulate));
    EXPECT_TRUE(quiet.Lines().empty()) << quiet.Text();
}

TEST(ModelDamage, TheImportersReportsAreLoggedWithTheFileName)
{
    // A material library that is not there: the reader says so (as errors) and imports the mesh.
    const std::string dir = MakeTempDir("model_damage");
    const std::string path = WriteFixture(dir, "nolib.obj",
                                          std::string("mtllib missing.mtl\no tri\n") + kTriangleObj +
                                              "usemtl m\nf 1/1/1 2/1/1 3/1/1\n");
    LogCapture log;
    Model model;
    EXPECT_TRUE(model.ImportFromFile(path, MOLF_triangulate)) << log.Text();
    EXPECT_TRUE(log.Contains("ERROR:   Model file '" + path +
                             "': the importer reports: OBJ: Unable to locate material file missing.mtl"))
        << log.Text();
    for (const std::string& line : log.Lines())
        EXPECT_NE(line.find("'" + path + "'"), std::string::npos) << line;
}

TEST(ModelDamage, IndicesOutOfRangeAreRefusedWithAnErrorNamingTheFile)
{
    const std::string dir = MakeTempDir("model_damage");
    const std::string path =
        WriteFixture(dir, "oob.obj", std::string("o tri\n") + kTriangleObj + "f 1/1/1 2/1/1 9/1/1\n");
    LogCapture log;
    Model model;
    EXPECT_FALSE(model.ImportFromFile(path, MOLF_triangulate));
    EXPECT_EQ(model.GetScene(), nullptr);
    ASSERT_EQ(log.Count(LOG_ERROR), 1u) << log.Text();
    EXPECT_TRUE(log.Contains("ERROR:   Failed parsing mesh '" + path + "': 'OBJ: vertex index out of range'"))
        << log.Text();
}

TEST(ModelDamage, ABrokenMaterialLibraryIsNamedInsteadOfItsObjFile)
{
    const std::string dir = MakeTempDir("model_damage");
    WriteFixture(dir, "cube.mtl", "newmtl m\nKd 0.8e~~00 0.8 0.8\n");
    const std::string path = WriteFixture(dir, "cube.obj",
                                          std::string("mtllib cube.mtl\no tri\n") + kTriangleObj +
                                              "usemtl m\nf 1/1/1 2/1/1 3/1/1\n");
    LogCapture log;
    Model model;
    EXPECT_FALSE(model.ImportFromFile(path, MOLF_triangulate));
    ASSERT_EQ(log.Count(LOG_ERROR), 1u) << log.Text();
    EXPECT_EQ(log.Lines()[0].rfind("ERROR:   Failed parsing material library '" + dir + "/cube.mtl' of mesh '" + path +
                                       "': '",
                                   0),
              0u)
        << log.Text();

    // With the library mended the model imports, in the same process.
    WriteFixture(dir, "cube.mtl", "newmtl m\nKd 0.8 0.8 0.8\n");
    LogCapture quiet;
    EXPECT_TRUE(model.ImportFromFile(path, MOLF_triangulate)) << quiet.Text();
    EXPECT_EQ(quiet.Count(LOG_ERROR), 0u) << quiet.Text();
}

} // namespace
} // namespace tav
