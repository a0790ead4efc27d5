// Damaged copies of the generated models, loaded through the model catalogue with the generated
// textures registered: each damage that used to change the picture without a word gives one line
// that names the file, and the model still loads. And no path a model names opens a file outside
// the model's folder.

#include "assets/Material.h"
#include "assets/Model.h"
#include "assets/ResourceManager.h"
#include "assets/SkeletalAnimator.h"
#include "assets/Texture.h"
#include "demo/ModelCatalogue.h"
#include "demo/TextureCatalogue.h"
#include "engine/FourCC.h"
#include "engine/LogCapture.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TestPaths.h"

#include <assimp/material.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/inotify.h>
#include <unistd.h>

namespace tav
{
namespace
{

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& file, const std::string& text)
{
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << text;
}

/// The text with its first `from` after `after` replaced by `to` (the test fails without one).
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to,
                         const std::string& after = "")
{
    const size_t start = after.empty() ? 0 : text.find(after);
    const size_t at = start == std::string::npos ? start : text.find(from, start);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

/// The text without the first line that holds `what`.
std::string DeleteLine(std::string text, const std::string& what)
{
    const size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    if (at == std::string::npos)
        return text;
    const size_t begin = text.rfind('\n', at) + 1;
    return text.erase(begin, text.find('\n', at) + 1 - begin);
}

/// The WARNING and ERROR lines of a capture.
std::vector<std::string> Complaints(const LogCapture& log)
{
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines())
        if (line.rfind("WARNING", 0) == 0 || line.rfind("ERROR", 0) == 0)
            lines.push_back(line);
    return lines;
}

const CatalogueModel& EntryOf(const std::string& file)
{
    for (const CatalogueModel& entry : CatalogueModels())
        if (entry.file == file)
            return entry;
    ADD_FAILURE() << file << " is not in the catalogue";
    return CatalogueModels().front();
}

/// Watches a folder for any file in it being opened or read.
class OpenWatch
{
public:
    explicit OpenWatch(const fs::path& folder) : m_fd(inotify_init1(IN_NONBLOCK))
    {
        EXPECT_GE(m_fd, 0);
        EXPECT_GE(inotify_add_watch(m_fd, folder.c_str(), IN_OPEN | IN_ACCESS), 0);
    }
    ~OpenWatch() { close(m_fd); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    /// The events since the last call (the kernel queues them as the file is opened).
    size_t Events()
    {
        alignas(inotify_event) char buffer[4096];
        size_t events = 0;
        for (ssize_t got; (got = read(m_fd, buffer, sizeof(buffer))) > 0;)
            for (ssize_t at = 0; at < got; ++events)
                at += static_cast<ssize_t>(sizeof(inotify_event) + reinterpret_cast<inotify_event*>(buffer + at)->len);
        return events;
    }

private:
    int m_fd;
};

class MeshDamageTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(chdir(DataDir().c_str()), 0);
        LoadCatalogueTextures();
        m_root = MakeTempDir("mesh_damage");
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            EXPECT_EQ(chdir(DataDir().c_str()), 0);
            fs::remove_all(m_root);
        }
        ResourceManager::GetInstance().ClearModels();
        ResourceManager::GetInstance().ClearTextures();
        GLTest::TearDown();
    }

    /// A fresh copy of the generated models in root/data/meshes (the textures stay registered).
    fs::path FreshCopy()
    {
        const fs::path data = fs::path(m_root) / "data";
        fs::remove_all(data);
        fs::create_directories(data);
        fs::copy(fs::path(DataDir()) / "meshes", data / "meshes", fs::copy_options::recursive);
        return data;
    }

    /// Loads one catalogue model from the copy as the catalogue does; null when it fails.
    static std::shared_ptr<Model> LoadEntry(const fs::path& data, const std::string& file)
    {
        EXPECT_EQ(chdir(data.c_str()), 0);
        const CatalogueModel& entry = EntryOf(file);
        std::shared_ptr<Model> model = Model::Load(entry.file, CatalogueBaseMatrix(entry), entry.flags);
        if (model)
            PrepareCatalogueModel(*model, entry);
        EXPECT_EQ(chdir(DataDir().c_str()), 0);
        return model;
    }

    std::string m_root;
};

struct Damage
{
    const char* file; ///< relative to the data folder
    const char* damage;
    std::function<std::string(const std::string&)> edit;
    std::vector<std::string> lines; ///< every WARNING and ERROR line, exactly
    std::function<void(const Model&)> stillLoads;
};

TEST_F(MeshDamageTest, EachDamageThatChangedThePictureSilentlyIsNamedOnceAndTheModelLoads)
{
    const std::vector<Damage> damages = {
        {"meshes/bigDoor.dae",
         "the leaf's texture path renamed",
         [](const std::string& text) { return ReplaceFirst(text, "<init_from>Door.jpg<", "<init_from>Dor.jpg<"); },
         {"WARNING: Model file 'meshes/bigDoor.dae': texture 'Dor.jpg' of mesh 0 finds no registered texture; the "
          "mesh is drawn without it"},
         [](const Model& model)
         {
             ASSERT_EQ(model.GetMeshCount(), 2u);
             EXPECT_FALSE(model.GetMeshEntry(0).m_material->m_diffuseTexture);
             EXPECT_TRUE(model.GetMeshEntry(1).m_material->m_diffuseTexture);
             EXPECT_TRUE(model.GetMeshEntry(0).m_material->m_normalTexture); // the catalogue's own
         }},
        {"meshes/hangarNM.dae",
         "two texture paths renamed",
         [](const std::string& text)
         {
             return ReplaceFirst(ReplaceFirst(text, ">HangarTex/pillar.jpg<", ">HangarTex/pilar.jpg<"),
                                 ">HangarTex/cable.jpg<", ">HangarTex/cabel.jpg<");
         },
         {"WARNING: Model file 'meshes/hangarNM.dae': texture 'HangarTex/pilar.jpg' of mesh 4 finds no registered "
          "texture (2 texture paths in all); the mesh is drawn without it"},
         [](const Model& model)
         {
             ASSERT_EQ(model.GetMeshCount(), 9u);
             EXPECT_FALSE(model.GetMeshEntry(4).m_material->m_diffuseTexture);
             EXPECT_FALSE(model.GetMeshEntry(6).m_material->m_diffuseTexture);
             EXPECT_TRUE(model.GetMeshEntry(5).m_material->m_diffuseTexture);
         }},
        {"meshes/test01.dae",
         "a skin joint of the fins renamed",
         [](const std::string& text)
         { return ReplaceFirst(text, "DroneFinRight<", "DroneFinRightX<", "mesh1-skin-joints-array"); },
         {"WARNING: Model file 'meshes/test01.dae': skin joint 'DroneFinRightX' of mesh 1 names no node; the "
          "vertices it weighs leave the animated pose"},
         [](const Model& model)
         {
             ASSERT_EQ(model.GetMeshCount(), 2u);
             EXPECT_EQ(model.GetAnimationClips().size(), 11u);
             const AnimationClip* clip = model.FindAnimationClip(MakeFourCC("sud"));
             ASSERT_TRUE(clip && clip->m_evaluator);
             const aiMesh* fins = model.GetScene()->mMeshes[1];
             ASSERT_EQ(fins->mNumBones, 2u);
             EXPECT_TRUE(clip->m_evaluator->GetBoneNode(fins->mBones[0]));
             EXPECT_FALSE(clip->m_evaluator->GetBoneNode(fins->mBones[1]));
         }},
        {"meshes/dwarf.x",
         "a skin weight list naming a frame that is not there (the reader says nothing)",
         [](const std::string& text) { return ReplaceFirst(text, "\"DwarfRoot\";", "\"DwarfRootX\";", "SkinWeights"); },
         {"WARNING: Model file 'meshes/dwarf.x': skin joint 'DwarfRootX' of mesh 0 names no node; the vertices it "
          "weighs leave the animated pose"},
         [](const Model& model)
         {
             ASSERT_EQ(model.GetMeshCount(), 1u);
             EXPECT_TRUE(model.FindAnimationClip(MakeFourCC("slay")));
         }},
        {"meshes/hangarNM.dae",
         "a <triangles> material symbol that no <instance_material> binds",
         [](const std::string& text)
         { return ReplaceFirst(text, "<triangles material=\"material3\"", "<triangles material=\"materialX\""); },
         {"WARNING: Model file 'meshes/hangarNM.dae': the importer reports: Collada: No material specified for "
          "subgroup <materialX> in geometry <mesh3-geometry>."},
         [](const Model& model) { EXPECT_EQ(model.GetMeshCount(), 9u); }},
        {"meshes/bigDoor.dae",
         "the leaf's NORMAL input deleted",
         [](const std::string& text) { return DeleteLine(text, "<input semantic=\"NORMAL\""); },
         {"WARNING: Model file 'meshes/bigDoor.dae': mesh 0 ('mesh0-geometry') has no normals; it is drawn with the "
          "importer's smooth normals"},
         [](const Model& model)
         {
             ASSERT_EQ(model.GetMeshCount(), 2u);
             EXPECT_TRUE(model.GetScene()->mMeshes[0]->HasNormals());
             EXPECT_TRUE(model.GetMeshEntry(0).m_material->m_diffuseTexture);
         }},
    };

    for (const Damage& row : damages)
    {
        SCOPED_TRACE(std::string(row.file) + ": " + row.damage);
        const fs::path data = FreshCopy();
        WriteText(data / row.file, row.edit(ReadText(data / row.file)));
        LogCapture log;
        std::shared_ptr<Model> model = LoadEntry(data, row.file);
        EXPECT_EQ(Complaints(log), row.lines) << log.Text();
        ASSERT_TRUE(model);
        row.stillLoads(*model);
    }
}

TEST_F(MeshDamageTest, TheGeneratedModelsLogNoWarning)
{
    const fs::path data = FreshCopy();
    for (const CatalogueModel& entry : CatalogueModels())
    {
        LogCapture log;
        EXPECT_TRUE(LoadEntry(data, entry.file)) << entry.file;
        EXPECT_TRUE(Complaints(log).empty()) << entry.file << "\n" << log.Text();
    }
}

/// One way of naming a file outside the cube's folder, or of reaching the folder through links.
struct PathCase
{
    const char* name;
    /// Sets up the data folder (root/data, a copy of the generated models) and root/outside, and
    /// answers the mtllib line's name (empty: the generated one).
    std::function<std::string(const fs::path& root)> arrange;
    /// The one WARNING, with %s for the name; empty for none.
    std::string warning;
};

TEST_F(MeshDamageTest, NoPathAModelNamesOpensAFileOutsideItsFolder)
{
    const char* const cube = "meshes/companion_cube.obj";
    const std::vector<PathCase> cases = {
        {"climbing out with ..", [](const fs::path&) { return std::string("../../outside/escape.mtl"); },
         "names '%s', which lies outside its data folder; it is not opened"},
        {"an absolute path", [](const fs::path& root) { return (root / "outside/escape.mtl").string(); },
         "names '%s', which lies outside its data folder; it is not opened"},
        {"climbing out through a folder link",
         [](const fs::path& root)
         {
             fs::create_directories(root / "outside/deeper");
             fs::create_directory_symlink(root / "outside/deeper", root / "data/meshes/sub");
             return std::string("sub/../escape.mtl"); // "meshes/escape.mtl" by its text alone
         },
         "names '%s', which lies outside its data folder; it is not opened"},
        {"a library that is a link to a file outside",
         [](const fs::path& root)
         {
             fs::remove(root / "data/meshes/companion_cube.mtl");
             fs::create_symlink(root / "outside/escape.mtl", root / "data/meshes/companion_cube.mtl");
             return std::string();
         },
         "names '%s', which lies outside its data folder; it is not opened"},
        {"the model folder a link to a copy", // legitimate: nothing is said, the library is read
         [](const fs::path& root)
         {
             fs::rename(root / "data/meshes", root / "data/realMeshes");
             fs::create_directory_symlink(root / "data/realMeshes", root / "data/meshes");
             return std::string();
         },
         ""},
        {"the model folder made of links to a copy", // legitimate, as the test copies are made
         [](const fs::path& root)
         {
             fs::rename(root / "data/meshes", root / "data/realMeshes");
             fs::create_directory(root / "data/meshes");
             for (const fs::directory_entry& file : fs::directory_iterator(root / "data/realMeshes"))
                 fs::create_symlink(file.path(), root / "data/meshes" / file.path().filename());
             return std::string();
         },
         ""},
    };

    for (const PathCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const fs::path data = FreshCopy();
        const fs::path root = data.parent_path();
        fs::remove_all(root / "outside");
        fs::create_directories(root / "outside");
        // A library of the cube's own material name with colours of its own: read, it would colour
        // the cube.
        WriteText(root / "outside/escape.mtl", "newmtl CompanionCube_material\nKd 0.1 0.2 0.3\nd 0.25\n");
        const std::string name = c.arrange(root);
        if (!name.empty())
            WriteText(data / cube, ReplaceFirst(ReadText(data / cube), "mtllib companion_cube.mtl", "mtllib " + name));
        const std::string named = name.empty() ? std::string("companion_cube.mtl") : name;

        OpenWatch watch(root / "outside");
        LogCapture log;
        std::shared_ptr<Model> model = LoadEntry(data, cube);
        EXPECT_EQ(watch.Events(), 0u) << "a file outside the folder was opened";

        std::vector<std::string> expected;
        if (!c.warning.empty())
        {
            std::vector<char> line(512);
            std::snprintf(line.data(), line.size(), c.warning.c_str(), named.c_str());
            expected.push_back(std::string("WARNING: Model file '") + cube + "' " + line.data());
        }
        // With the library and the importer's fall-back (the library named like the model) both
        // refused, the mesh's material is not found, which the importer says.
        if (std::string(c.name) == "a library that is a link to a file outside")
            expected.push_back(std::string("ERROR:   Model file '") + cube +
                               "': the importer reports: OBJ: failed to locate material CompanionCube_material, "
                               "creating new material");
        EXPECT_EQ(Complaints(log), expected) << log.Text();

        ASSERT_TRUE(model);
        ASSERT_EQ(model->GetMeshCount(), 1u);
        EXPECT_FLOAT_EQ(model->GetMeshEntry(0).m_material->m_opacity, 1.0f);
        aiColor4D diffuse;
        const aiMaterial* material = model->GetScene()->mMaterials[model->GetScene()->mMeshes[0]->mMaterialIndex];
        ASSERT_EQ(aiGetMaterialColor(material, AI_MATKEY_COLOR_DIFFUSE, &diffuse), AI_SUCCESS);
        EXPECT_NE(diffuse.g, 0.2f) << "the outside library was read";
        // The watch sees an open: what it answered above is worth something.
        ReadText(root / "outside/escape.mtl");
        EXPECT_GT(watch.Events(), 0u);
    }
}

} // namespace
} // namespace tav
