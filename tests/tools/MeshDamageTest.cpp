// Damaged copies of the generated models, loaded through the model catalogue with the generated
// textures registered: each damage that used to change the picture without a word gives one line
// that names the file, and the model still loads; a special file in a model's or a library's place
// and a model past the import budget give one line and are left out, without blocking or crashing.
// And no path a model names opens a file outside the model's folder.

#include "assets/Material.h"
#include "assets/Model.h"
#include "assets/ModelBudget.h"
#include "assets/ResourceManager.h"
#include "assets/SkeletalAnimator.h"
#include "assets/Texture.h"
#include "demo/ModelCatalogue.h"
#include "demo/TextureCatalogue.h"
#include "engine/FourCC.h"
#include "engine/LogCapture.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/RowWatchdog.h"
#include "tests/support/TestPaths.h"

#include <assimp/material.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tav
{
namespace
{

namespace fs = std::filesystem;

// Damages one file in a private copy of the models, loads a model from that copy and compares the
// complaints logged with an exact list. A DamageRow holds the damage, the expected lines and a
// check of what still loads; RunRows takes each row through a fresh copy, the damage, a watched
// and captured load, and the check. Edit, the Make functions and CubeLibraryNamed build damages,
// while Loads and LeftOut build checks. Expected line numbers are computed by applying the same
// edit to the undamaged text. LoadEntry changes the process's working directory and puts it back,
// so rows run strictly one after another.
std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The old entry is removed first because opening a stream on a link would write through it into
// its target. A path that does not exist yet is fine, as fs::remove then just returns false.
void WriteText(const fs::path& file, const std::string& text)
{
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << text;
}

/// The text with its first `from` after `after` replaced by `to` (the test fails without one).
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to,
                         const std::string& after = "")
{
    // With `after` given, the search starts where that text stands, which picks out a later
    // occurrence: "mesh1-skin-joints-array" skips the joint names of mesh 0. If `after` is absent,
    // start is npos and the test fails just as for a missing `from`.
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
    // On the first line rfind gives npos, and npos + 1 is 0, the start of the text. Otherwise
    // begin is the character after the previous newline, and the line's own newline is erased with
    // it, so the lines below move up by one.
    const size_t begin = text.rfind('\n', at) + 1;
    return text.erase(begin, text.find('\n', at) + 1 - begin);
}

/// The WARNING and ERROR lines of a capture.
std::vector<std::string> Complaints(const LogCapture& log)
{
    std::vector<std::string> lines;
    // rfind with position 0 can match only at the start, so a line that merely mentions WARNING
    // further on is not taken. The order of the log is kept, which the rows rely on.
    for (const std::string& line : log.Lines())
        if (line.rfind("WARNING", 0) == 0 || line.rfind("ERROR", 0) == 0)
            lines.push_back(line);
    return lines;
}

// Finds a row by its file, not by its key, and gives the first one that matches. A miss fails the
// test but still has to return a reference, so the first row of the catalogue stands in.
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
    // Non-blocking, because Events() reads until the queue is empty; a blocking descriptor would
    // hang there whenever no file had been opened.
    explicit OpenWatch(const fs::path& folder) : m_fd(inotify_init1(IN_NONBLOCK))
    {
        EXPECT_GE(m_fd, 0);
        // The watch covers the folder and the files directly in it, not those in subfolders.
        EXPECT_GE(inotify_add_watch(m_fd, folder.c_str(), IN_OPEN | IN_ACCESS), 0);
    }
    ~OpenWatch() { close(m_fd); }
    // A copy would hold the same descriptor, and the second destructor would close it again.
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    /// The events since the last call (the kernel queues them as the file is opened).
    size_t Events()
    {
        // The alignment lets the bytes be read as inotify_event. One read may return several
        // events, and 4096 bytes hold at least one even with the longest file name.
        alignas(inotify_event) char buffer[4096];
        size_t events = 0;
        // The loop ends when read returns -1 because the queue is drained. Draining it matters:
        // the next call then counts only events that came later.
        for (ssize_t got; (got = read(m_fd, buffer, sizeof(buffer))) > 0;)
            for (ssize_t at = 0; at < got; ++events)
                at += static_cast<ssize_t>(sizeof(inotify_event) + reinterpret_cast<inotify_event*>(buffer + at)->len);
        return events;
    }

private:
    int m_fd;
};

/// Loads a catalogue model from the damaged copy; null when it is left out.
using Loader = std::function<std::shared_ptr<Model>(const std::string& file)>;

/// A damaged copy of the generated models: the file damaged, how, every WARNING and ERROR line
/// that loading its model gives (exactly, in order), and what still loads.
struct DamageRow
{
    const char* file; ///< relative to the data folder
    const char* damage;
    // Runs before the watch and the capture start, so files it opens and lines it logs are not
    // counted against the loader.
    std::function<void(const fs::path& file)> damaged; ///< does the damage to the file in the copy
    // Compared as a whole vector: an extra, missing, reordered or reworded line fails the row. An
    // empty list means that the load must not complain.
    std::vector<std::string> lines;
    // Gets the model, which may be null, and a loader bound to the same damaged copy for trying
    // another model from it.
    std::function<void(const std::shared_ptr<Model>& model, const Loader& load)> stillLoads;
    const char* model = nullptr; ///< the catalogue model loaded, when it is not the damaged file
};

// Textures are registered once per test from the undamaged data folder; only the meshes are copied
// and damaged. Under m_root, "data" holds the copy and "outside" lies beside it, so a path that
// climbs two levels out of data/meshes arrives there.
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
        // After a skip m_root was never set and no folder was entered, so there is nothing to
        // undo. Otherwise the working directory is moved away before the folder is deleted.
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
        // Takes the previous row's damage away, whatever it was: links are removed themselves, not
        // followed, so their targets stay.
        fs::remove_all(data);
        fs::create_directories(data);
        fs::copy(fs::path(DataDir()) / "meshes", data / "meshes", fs::copy_options::recursive);
        // The parent of meshes is returned because catalogue paths begin with "meshes/" and are
        // resolved from the working directory.
        return data;
    }

    /// Loads one catalogue model from the copy as the catalogue does; null when it fails.
    static std::shared_ptr<Model> LoadEntry(const fs::path& data, const std::string& file)
    {
        // The working directory decides which copy the relative entry.file means. It is put back
        // below whether or not the load succeeds, so the next row starts from the data folder.
        EXPECT_EQ(chdir(data.c_str()), 0);
        const CatalogueModel& entry = EntryOf(file);
        std::shared_ptr<Model> model = Model::Load(entry.file, CatalogueBaseMatrix(entry), entry.flags);
        // Preparing runs only on a loaded model; for a failed one the null is passed on for the
        // row's check to judge.
        if (model)
            PrepareCatalogueModel(*model, entry);
        EXPECT_EQ(chdir(DataDir().c_str()), 0);
        return model;
    }

    /// Loads each row's model from a fresh copy with its damage done, under a watchdog, and
    /// with a folder outside the copy watched: no row opens a file there.
    void RunRows(const std::vector<DamageRow>& rows)
    {
        for (const DamageRow& row : rows)
        {
            SCOPED_TRACE(std::string(row.file) + ": " + row.damage);
            const fs::path data = FreshCopy();
            const fs::path root = data.parent_path();
            // Made anew for each row, since a damage may add to it, as the folder-link row does
            // with "deeper".
            fs::remove_all(root / "outside");
            fs::create_directories(root / "outside");
            // A library of the cube's own material name with colours of its own: read, it would
            // colour the cube.
            WriteText(root / "outside/escape.mtl", "newmtl CompanionCube_material\nKd 0.1 0.2 0.3\nd 0.25\n");
            row.damaged(data / row.file);
            std::shared_ptr<Model> model;
            // Created after the damage and after escape.mtl was written, so that the queue starts
            // empty of the test's own opens.
            OpenWatch watch(root / "outside");
            LogCapture log;
            {
                // The inner block limits the watchdog to the load itself. Opening a pipe without a
                // writer, or reading the zero device to its end, would never return, and the
                // watchdog is there for such a row.
                RowWatchdog watchdog(std::string(row.file) + ": " + row.damage);
                model = LoadEntry(data, row.model != nullptr ? row.model : row.file);
            }
            // Asked straight after the load, before the check or the control read below can add
            // events.
            EXPECT_EQ(watch.Events(), 0u) << "a file outside the folder was opened";
            EXPECT_EQ(Complaints(log), row.lines) << log.Text();
            // The complaints have been compared by now, so lines logged while the check loads a
            // second model do not count.
            row.stillLoads(model, [&data](const std::string& file) { return LoadEntry(data, file); });
            // The watch sees an open: what it answered above is worth something.
            ReadText(root / "outside/escape.mtl");
            EXPECT_GT(watch.Events(), 0u);
        }
    }

    std::string m_root;
};

/// The file's text edited.
std::function<void(const fs::path&)> Edit(std::function<std::string(const std::string&)> edit)
{
    // The text is read and edited in full before WriteText removes the file, since arguments are
    // evaluated before the call. The edit is captured by value because the function outlives the
    // expression that made it.
    return [edit](const fs::path& file) { WriteText(file, edit(ReadText(file))); };
}

/// The file replaced by a folder, a named pipe, or a link to the zero device.
void MakeFolder(const fs::path& file)
{
    fs::remove(file);
    fs::create_directory(file);
}
// Nothing ever opens this pipe for writing, so a plain open for reading would wait forever.
void MakePipe(const fs::path& file)
{
    fs::remove(file);
    ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
}
// The device never reports an end of file, so a reader that wants the whole content would go on
// until memory ran out.
void MakeZeroLink(const fs::path& file)
{
    fs::remove(file);
    fs::create_symlink("/dev/zero", file);
}

/// The model loads, and is what `check` expects.
std::function<void(const std::shared_ptr<Model>&, const Loader&)> Loads(std::function<void(const Model&)> check)
{
    return [check](const std::shared_ptr<Model>& model, const Loader&)
    {
        // The assertion returns from this lambda, so check never receives a null model. Both it
        // and the lambda therefore return void.
        ASSERT_TRUE(model);
        check(*model);
    };
}

/// The model is left out, and another one of the same copy loads.
std::function<void(const std::shared_ptr<Model>&, const Loader&)> LeftOut(const std::string& other)
{
    return [other](const std::shared_ptr<Model>& model, const Loader& load)
    {
        EXPECT_FALSE(model);
        // Loaded from the same copy after the refusal, which shows that the failed load did not
        // spoil the loader for the next model. `other` must be a file that the row leaves
        // undamaged.
        EXPECT_TRUE(load(other)) << other;
    };
}

/// The companion cube loads with the generated material, not with one from a library refused.
void CubeWithoutTheLibrary(const Model& model)
{
    ASSERT_EQ(model.GetMeshCount(), 1u);
    EXPECT_FLOAT_EQ(model.GetMeshEntry(0).m_material->m_opacity, 1.0f);
    aiColor4D diffuse;
    // The colour is taken from the imported scene's material, where a library's Kd would arrive,
    // reached through the mesh's own material index.
    const aiMaterial* material = model.GetScene()->mMaterials[model.GetScene()->mMeshes[0]->mMaterialIndex];
    ASSERT_EQ(aiGetMaterialColor(material, AI_MATKEY_COLOR_DIFFUSE, &diffuse), AI_SUCCESS);
    // 0.2 is the green of escape.mtl's "Kd 0.1 0.2 0.3". The check tells that library from
    // anything else and does not ask whether the cube's own library was read, so rows that allow
    // the latter can use it too.
    EXPECT_NE(diffuse.g, 0.2f) << "the outside library was read";
}

/// The line the catalogue's loader adds when a model is left out.
std::string LoadFailed(const std::string& file)
{
    char flags[16];
    // The flags are printed in lower-case hex without a prefix, as the logged line has them,
    // because the rows compare whole lines. Eight digits at most and the terminator fit in the
    // buffer.
    std::snprintf(flags, sizeof(flags), "%x", static_cast<unsigned>(EntryOf(file).flags));
    return "ERROR:   Model::Load failed for file[" + file + "] with flags[" + flags + "]";
}

/// The line (from 1) at which `what` first stands in `text`.
int LineOf(const std::string& text, const std::string& what)
{
    const size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min(at, text.size())), '\n'));
}

TEST_F(MeshDamageTest, EachDamageThatChangedThePictureSilentlyIsNamedOnceAndTheModelLoads)
{
    // Each row expects one line even where two meshes are damaged; the line then names the mesh
    // with the lower index and gives the total. The checks look at the undamaged neighbours as
    // well, so a loader that dropped more than the damaged part would fail.
    const std::vector<DamageRow> rows = {
        {"meshes/bigDoor.dae",
         "the leaf's texture path renamed",
         Edit([](const std::string& text) { return ReplaceFirst(text, "<init_from>Door.jpg<", "<init_from>Dor.jpg<"); }),
         {"WARNING: Model file 'meshes/bigDoor.dae': texture 'Dor.jpg' of mesh 0 finds no registered texture; the "
          "mesh is drawn without it"},
         Loads([](const Model& model)
         {
             ASSERT_EQ(model.GetMeshCount(), 2u);
             EXPECT_FALSE(model.GetMeshEntry(0).m_material->m_diffuseTexture);
             EXPECT_TRUE(model.GetMeshEntry(1).m_material->m_diffuseTexture);
             EXPECT_TRUE(model.GetMeshEntry(0).m_material->m_normalTexture); // the catalogue's own
         })},
        {"meshes/hangarNM.dae",
         "two texture paths renamed",
         Edit([](const std::string& text)
         {
             // Both renames hit different meshes, 4 and 6, yet share one warning that names mesh 4
             // and says "2 texture paths in all". Mesh 5, between them, must keep its texture.
             return ReplaceFirst(ReplaceFirst(text, ">HangarTex/pillar.jpg<", ">HangarTex/pilar.jpg<"),
                                 ">HangarTex/cable.jpg<", ">HangarTex/cabel.jpg<");
         }),
         {"WARNING: Model file 'meshes/hangarNM.dae': texture 'HangarTex/pilar.jpg' of mesh 4 finds no registered "
          "texture (2 texture paths in all); the mesh is drawn without it"},
         Loads([](const Model& model)
         {
             ASSERT_EQ(model.GetMeshCount(), 9u);
             EXPECT_FALSE(model.GetMeshEntry(4).m_material->m_diffuseTexture);
             EXPECT_FALSE(model.GetMeshEntry(6).m_material->m_diffuseTexture);
             EXPECT_TRUE(model.GetMeshEntry(5).m_material->m_diffuseTexture);
         })},
        {"meshes/test01.dae",
         "a skin joint of the fins renamed",
         Edit([](const std::string& text)
         { return ReplaceFirst(text, "DroneFinRight<", "DroneFinRightX<", "mesh1-skin-joints-array"); }),
         {"WARNING: Model file 'meshes/test01.dae': skin joint 'DroneFinRightX' of mesh 1 names no node; the "
          "vertices it weighs leave the animated pose"},
         Loads([](const Model& model)
         {
             ASSERT_EQ(model.GetMeshCount(), 2u);
             EXPECT_EQ(model.GetAnimationClips().size(), 11u);
             const AnimationClip* clip = model.FindAnimationClip(MakeFourCC("sud"));
             // Guards the two lookups below, which go through the clip's evaluator.
             ASSERT_TRUE(clip && clip->m_evaluator);
             const aiMesh* fins = model.GetScene()->mMeshes[1];
             ASSERT_EQ(fins->mNumBones, 2u);
             EXPECT_TRUE(clip->m_evaluator->GetBoneNode(fins->mBones[0]));
             // The second bone carries the renamed joint and so has no node, while the first still
             // finds its own. Had both been lost, the whole mesh would have left the pose and not
             // just the vertices of one joint.
             EXPECT_FALSE(clip->m_evaluator->GetBoneNode(fins->mBones[1]));
         })},
        {"meshes/dwarf.x",
         "a skin weight list naming a frame that is not there (the reader says nothing)",
         Edit([](const std::string& text) { return ReplaceFirst(text, "\"DwarfRoot\";", "\"DwarfRootX\";", "SkinWeights"); }),
         {"WARNING: Model file 'meshes/dwarf.x': skin joint 'DwarfRootX' of mesh 0 names no node; the vertices it "
          "weighs leave the animated pose"},
         Loads([](const Model& model)
         {
             ASSERT_EQ(model.GetMeshCount(), 1u);
             EXPECT_TRUE(model.FindAnimationClip(MakeFourCC("slay")));
         })},
        {"meshes/hangarNM.dae",
         "a <triangles> material symbol that no <instance_material> binds",
         Edit([](const std::string& text)
         { return ReplaceFirst(text, "<triangles material=\"material3\"", "<triangles material=\"materialX\""); }),
         {"WARNING: Model file 'meshes/hangarNM.dae': the importer reports: Collada: No material specified for "
          "subgroup <materialX> in geometry <mesh3-geometry>."},
         Loads([](const Model& model) { EXPECT_EQ(model.GetMeshCount(), 9u); })},
        {"meshes/bigDoor.dae",
         "the leaf's NORMAL input deleted",
         Edit([](const std::string& text) { return DeleteLine(text, "<input semantic=\"NORMAL\""); }),
         {"WARNING: Model file 'meshes/bigDoor.dae': mesh 0 ('mesh0-geometry') has no normals; it is drawn with the "
          "importer's smooth normals"},
         Loads([](const Model& model)
         {
             ASSERT_EQ(model.GetMeshCount(), 2u);
             // The importer fills in smooth normals, so the mesh has some in spite of the deleted
             // input; the warning is the only sign that they are not the file's.
             EXPECT_TRUE(model.GetScene()->mMeshes[0]->HasNormals());
             EXPECT_TRUE(model.GetMeshEntry(0).m_material->m_diffuseTexture);
         })},
            {"meshes/bigDoor.dae",
         "the handle's NORMAL input deleted (the second of two meshes)",
         Edit([](const std::string& text)
              { return DeleteLine(text, "<input semantic=\"NORMAL\" source=\"#mesh1-normals\""); }),
         {"WARNING: Model file 'meshes/bigDoor.dae': mesh 1 ('mesh1-geometry') has no normals; it is drawn with the "
          "importer's smooth normals"},
         Loads([](const Model& model)
               {
                   ASSERT_EQ(model.GetMeshCount(), 2u);
                   EXPECT_TRUE(model.GetScene()->mMeshes[1]->HasNormals());
               })},
        {"meshes/hangarNM.dae",
         "the NORMAL inputs of the ceiling and the lamps deleted",
         Edit([](const std::string& text)
              {
                  // Mesh 7 is edited before mesh 3, but the expected line names mesh 3: the order
                  // of the meshes counts, not that of the edits.
                  return DeleteLine(DeleteLine(text, "<input semantic=\"NORMAL\" source=\"#mesh7-normals\""),
                                    "<input semantic=\"NORMAL\" source=\"#mesh3-normals\"");
              }),
         {"WARNING: Model file 'meshes/hangarNM.dae': mesh 3 ('mesh3-geometry') has no normals (2 meshes in all); it "
          "is drawn with the importer's smooth normals"},
         Loads([](const Model& model) { EXPECT_EQ(model.GetMeshCount(), 9u); })},
    };
    RunRows(rows);
}

std::string Repeat(const std::string& text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

/// Damage the importer would crash on, hang on or take gigabytes for, made from a generated file.
std::string NestedNodes(const std::string& collada)
{
    // The opening tags stand on one line of their own, so the depth limit of 256 is passed on that
    // line and LineOf("<node><node>") finds it without counting tags.
    std::string nodes;
    for (int i = 0; i < 10000; ++i)
        nodes += "<node>";
    for (int i = 0; i < 10000; ++i)
        nodes += "</node>";
    return ReplaceFirst(collada, "</visual_scene>", "\n" + nodes + "\n</visual_scene>");
}
/// A chain of library nodes, each instancing the next twice, instanced once by the scene: 2^22
/// leaves.
std::string InstancingChain(const std::string& collada)
{
    // A node's tree is itself plus two trees of the next: c22 counts 1, c21 counts 3, and c(i)
    // counts 2^(23-i) - 1. So c7 has 65535 nodes, just within the limit of 65536, and c6 has
    // 131071, which is why the row expects the line of c6. The text itself stays small.
    std::string library = "<library_nodes>\n";
    for (int i = 0; i < 22; ++i)
        library += "<node id=\"c" + std::to_string(i) + "\"><instance_node url=\"#c" + std::to_string(i + 1) +
                   "\"/><instance_node url=\"#c" + std::to_string(i + 1) + "\"/></node>\n";
    library += "<node id=\"c22\"/>\n</library_nodes>\n";
    // The inner call puts the library in front of the scenes, the outer one then adds the single
    // instance of c0 that makes the scene use the chain.
    return ReplaceFirst(ReplaceFirst(collada, "<library_visual_scenes>", library + "<library_visual_scenes>"),
                        "</visual_scene>", "<node id=\"top\"><instance_node url=\"#c0\"/></node>\n</visual_scene>");
}
std::string NestedFrames(const std::string& directX)
{
    // The leading newline gives the first frame a line of its own even if the file lacks a final
    // one. With one frame per line, the first stands at depth 1 on line L and the first one too
    // deep, at depth 257, on line L + 256, as the row computes.
    std::string frames = "\n";
    for (int i = 0; i < 50000; ++i)
        frames += "Frame f {\n";
    for (int i = 0; i < 50000; ++i)
        frames += "}\n";
    return directX + frames;
}
std::string TwoMillionFaces(const std::string& obj)
{
    std::string faces = obj;
    // Two million triangles make 6,000,000 corners, far past the limit of 1048576. The faces reuse
    // the first three vertices, so only the face count grows.
    for (int i = 0; i < 2000000; ++i)
        faces += "f 1 2 3\n";
    return faces;
}
/// The line at which an OBJ file passes the budget of face corners.
int LineOverCorners(const std::string& obj)
{
    std::istringstream lines(obj);
    std::string line;
    uint64_t corners = 0;
    // The number advances on skipped lines too, since `continue` still runs the increment; it
    // therefore stays the line in the file.
    for (int number = 1; std::getline(lines, line); ++number)
    {
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword) || keyword != "f")
            continue;
        // Each word after "f" is one corner, whether written "1" or "1/2/3". By triangles alone,
        // 349525 faces give 1048575 corners and the next one passes the limit; the file's own
        // faces bring that line forward.
        for (std::string corner; words >> corner;)
            ++corners;
        if (corners > ModelBudget::CORNERS)
            return number;
    }
    return 0;
}
// Reads from the data folder, not from the copy, so the rows can compute expected line numbers
// while they are being built, before any copy exists.
std::string Generated(const std::string& file)
{
    return ReadText(fs::path(DataDir()) / file);
}

/// The cube's mtllib line naming `name`.
std::function<void(const fs::path&)> CubeLibraryNamed(const std::string& name)
{
    // Relies on the cube's file holding exactly this mtllib line; if it were missing, ReplaceFirst
    // would fail the test and leave the model as it was.
    return Edit([name](const std::string& text)
                { return ReplaceFirst(text, "mtllib companion_cube.mtl", "mtllib " + name); });
}

/// A folder inside the models' folder whose path, from the working directory, is longer than
/// the system allows for one name, holding the cube's library; made and removed one level at a
/// time.
class DeepFolder
{
public:
    // Each level adds 220 letters and a slash, so 20 levels make 4420 characters and the name with
    // "lib.mtl" 4427. That is past the 4096 Linux allows for a path, while a single folder name
    // stays under its limit of 255.
    static constexpr int LEVELS = 20;
    static std::string Level() { return std::string(220, 'd'); }
    /// The library's name as the model gives it.
    static std::string Name()
    {
        std::string name;
        for (int i = 0; i < LEVELS; ++i)
            name += Level() + "/";
        return name + "lib.mtl";
    }
    static void Make(const fs::path& meshes)
    {
        // Kept for Remove, which the row's check calls without knowing the folder.
        s_meshes = meshes;
        const fs::path back = fs::current_path();
        ASSERT_EQ(chdir(meshes.c_str()), 0);
        for (int i = 0; i < LEVELS; ++i)
        {
            // Goes down one level at a time with short relative names, because a single call with
            // the full path would be refused for its length.
            ASSERT_EQ(mkdir(Level().c_str(), 0755), 0);
            ASSERT_EQ(chdir(Level().c_str()), 0);
        }
        // Written from the deepest folder, so `meshes` has to be an absolute path for the original
        // library to be found from here.
        std::ofstream("lib.mtl") << ReadText(meshes / "companion_cube.mtl");
        ASSERT_EQ(chdir(back.c_str()), 0);
    }
    static void Remove()
    {
        const fs::path meshes = s_meshes;
        const fs::path back = fs::current_path();
        ASSERT_EQ(chdir(meshes.c_str()), 0);
        for (int i = 0; i < LEVELS; ++i)
            ASSERT_EQ(chdir(Level().c_str()), 0);
        // rmdir takes only empty folders, so the file goes first and the levels follow from the
        // bottom up.
        std::remove("lib.mtl");
        for (int i = 0; i < LEVELS; ++i)
        {
            // Steps out to the parent first; the folder just left is then removed by its short
            // name.
            ASSERT_EQ(chdir(".."), 0);
            ASSERT_EQ(rmdir(Level().c_str()), 0);
        }
        ASSERT_EQ(chdir(back.c_str()), 0);
    }

private:
    static inline fs::path s_meshes;
};

TEST_F(MeshDamageTest, ASpecialFileOrAModelPastTheBudgetGetsOneLineAndIsLeftOut)
{
    const char* const cube = "meshes/companion_cube.obj";
    const char* const library = "meshes/companion_cube.mtl";
    // A refused model gives two lines, the reason and then the catalogue's own failure.
    // libraryRefused below gives one, since the mesh still loads without its library.
    auto modelRefused = [](const std::string& file, const std::string& why)
    { return std::vector<std::string>{"WARNING: Model file '" + file + "' is refused: " + why, LoadFailed(file)}; };
    auto libraryRefused = [cube](const std::string& path, const std::string& why)
    {
        return std::vector<std::string>{"WARNING: Material library '" + path + "' of mesh '" + cube +
                                        "' is refused: " + why + "; the mesh is read without it"};
    };
    auto overBudget = [](const std::string& file, const std::string& problem)
    {
        return std::vector<std::string>{"ERROR:   Model file '" + file + "' is refused before import: " + problem,
                                        LoadFailed(file)};
    };
    std::vector<DamageRow> rows;
    // DamageRow keeps only a pointer to its file name, so this vector must outlive the rows made
    // from it. It does, as RunRows is called in the same scope, and the loop binds by reference
    // instead of copying the strings.
    const std::vector<std::pair<std::string, std::string>> models = {
        {cube, "meshes/bigDoor.dae"}, {"meshes/bigDoor.dae", cube}, {"meshes/skybox_cube.x", cube}};
    for (const auto& [file, other] : models)
    {
        // One file each of three formats gets the same three special files. `other` differs from
        // the damaged file, so that LeftOut has something intact to load.
        rows.push_back({file.c_str(), "a folder", MakeFolder, modelRefused(file, "it is a folder, not a file"),
                        LeftOut(other)});
        rows.push_back({file.c_str(), "a named pipe", MakePipe, modelRefused(file, "it is a named pipe, not a file"),
                        LeftOut(other)});
        rows.push_back({file.c_str(), "a link to the zero device", MakeZeroLink,
                        modelRefused(file, "it is a device, not a file"), LeftOut(other)});
    }
    // A library linked to the zero device is expected to be reported as lying outside the data
    // folder, while a model linked there is reported as a device. The rows whose damage is in the
    // library name the cube as the model to load, since the damaged file is not a catalogue entry.
    const std::vector<DamageRow> more = {
        {library, "a folder", MakeFolder, libraryRefused(library, "it is a folder, not a file"),
         Loads(CubeWithoutTheLibrary), cube},
        {library, "a named pipe", MakePipe, libraryRefused(library, "it is a named pipe, not a file"),
         Loads(CubeWithoutTheLibrary), cube},
        {library, "a link to the zero device", MakeZeroLink,
         {"WARNING: Model file 'meshes/companion_cube.obj' names 'companion_cube.mtl', which lies outside its data "
          "folder; it is not opened"},
         Loads(CubeWithoutTheLibrary), cube},
        {cube, "'mtllib .'", CubeLibraryNamed("."), libraryRefused("meshes/.", "it is a folder, not a file"),
         Loads(CubeWithoutTheLibrary)},
        {cube, "an mtllib naming a folder inside the models' folder",
         [](const fs::path& file)
         {
             // The folder has to exist: the row expects it to be refused for being a folder, not
             // for being missing. It lies inside meshes, so the path itself is allowed.
             fs::create_directory(file.parent_path() / "sub");
             CubeLibraryNamed("sub")(file);
         },
         libraryRefused("meshes/sub", "it is a folder, not a file"), Loads(CubeWithoutTheLibrary)},
        {library, "a link to itself",
         [](const fs::path& file)
         {
             fs::remove(file);
             // The link's target is its own bare name, which is resolved in the link's folder and
             // leads straight back to it.
             fs::create_symlink(file.filename(), file);
         },
         libraryRefused(library, "it is a link that leads back to itself (or through too many links)"),
         Loads(CubeWithoutTheLibrary), cube},
        {cube, "a link to itself",
         [](const fs::path& file)
         {
             fs::remove(file);
             fs::create_symlink(file.filename(), file);
         },
         modelRefused(cube, "it is a link that leads back to itself (or through too many links)"),
         LeftOut("meshes/bigDoor.dae")},
        {cube, "two names on one mtllib line", CubeLibraryNamed("companion_cube.mtl other.mtl"),
         {"WARNING: Model file 'meshes/companion_cube.obj' names the material library 'companion_cube.mtl "
          "other.mtl' (line 2): one name with spaces, as the importer reads the whole line (one library per mtllib "
          "line); it is not read"},
         Loads(CubeWithoutTheLibrary)},
        {cube, "a library inside the folder whose path is longer than the system allows",
         [](const fs::path& file)
         {
             // The damage receives a path inside the fresh copy, so the deep folder lies inside
             // the models' folder and only its length is at issue.
             DeepFolder::Make(file.parent_path());
             CubeLibraryNamed(DeepFolder::Name())(file);
         },
         libraryRefused("meshes/" + DeepFolder::Name(), "its path is longer than the system allows"),
         [](const std::shared_ptr<Model>& model, const Loader&)
         {
             // Comes before the assertion, which returns early on a null model and would leave the
             // deep folder standing for the next row.
             DeepFolder::Remove();
             ASSERT_TRUE(model);
             CubeWithoutTheLibrary(*model);
         }},
        {"meshes/bigDoor.dae", "10000 nested <node> elements", Edit(NestedNodes),
         overBudget("meshes/bigDoor.dae",
                    "elements nested more than 256 deep (line " +
                        std::to_string(LineOf(NestedNodes(Generated("meshes/bigDoor.dae")), "<node><node>")) + ")"),
         LeftOut(cube)},
        {"meshes/bigDoor.dae", "a <library_nodes> chain of 2^22 leaves", Edit(InstancingChain),
         overBudget("meshes/bigDoor.dae",
                    "a node of more than 65536 nodes, each instance counted with its tree (line " +
                        std::to_string(LineOf(InstancingChain(Generated("meshes/bigDoor.dae")), "<node id=\"c6\"")) +
                        ")"),
         LeftOut(cube)},
        {"meshes/skybox_cube.x", "50000 nested frames", Edit(NestedFrames),
         overBudget("meshes/skybox_cube.x",
                    "blocks nested more than 256 deep (line " +
                        std::to_string(LineOf(NestedFrames(Generated("meshes/skybox_cube.x")), "Frame f {") + 256) +
                        ")"),
         LeftOut(cube)},
        {cube, "2,000,000 faces appended", Edit(TwoMillionFaces),
         overBudget(cube, "more than 1048576 face corners (line " +
                              std::to_string(LineOverCorners(TwoMillionFaces(Generated(cube)))) + ")"),
         LeftOut("meshes/bigDoor.dae")},
    };
    // Within the corners of a file, but past what the importer's post-processing gets through in
    // time: faces at one point, and a mesh larger than 16-bit indices address.
    auto faces = [](int count)
    { return Edit([count](const std::string& text) { return text + Repeat("f 1 2 3\n", count); }); };
    // Each appended face puts one more vertex on each of the same three points, and the cube
    // brings 36 vertices of its own. 5000 faces give about 3 * 5000^2, or 75 million pairs, over
    // the limit of 67108864; 4000 give about 48 million and pass. 30000 faces make 90000 + 36 =
    // 90036 vertices, and the expected line names that count and not the pairs.
    const std::vector<DamageRow> crowded = {
        {cube, "5000 faces at one point appended", faces(5000),
         {"ERROR:   Model file 'meshes/companion_cube.obj' is refused before post-processing: mesh 0 has 5006 of its "
          "15036 vertices at one point (75140168 pairs of vertices at one point in all, more than 67108864)",
          LoadFailed(cube)},
         LeftOut("meshes/bigDoor.dae")},
        {cube, "4000 faces at one point appended (within the budget)", faces(4000), {},
         Loads([](const Model& model) { EXPECT_EQ(model.GetMeshCount(), 1u); })},
        {cube, "30000 faces appended", faces(30000),
         {"ERROR:   Model file 'meshes/companion_cube.obj' is refused before post-processing: mesh 0 has 90036 "
          "vertices, more than its 16-bit indices can address (65535)",
          LoadFailed(cube)},
         LeftOut("meshes/bigDoor.dae")},
    };
    // The rows are gathered in one list so that a single RunRows call gives each of them the same
    // fresh copy, watch and watchdog.
    rows.insert(rows.end(), more.begin(), more.end());
    rows.insert(rows.end(), crowded.begin(), crowded.end());
    RunRows(rows);
}

// The control for the damage rows: as the intact models log no complaint, a line in a row must
// come from its damage. One copy serves the whole loop because nothing is changed in it.
TEST_F(MeshDamageTest, TheGeneratedModelsLogNoWarning)
{
    const fs::path data = FreshCopy();
    for (const CatalogueModel& entry : CatalogueModels())
    {
        // A new capture for each model, so that a complaint is reported with the file that caused
        // it.
        LogCapture log;
        EXPECT_TRUE(LoadEntry(data, entry.file)) << entry.file;
        EXPECT_TRUE(Complaints(log).empty()) << entry.file << "\n" << log.Text();
    }
}

TEST_F(MeshDamageTest, NoPathAModelNamesOpensAFileOutsideItsFolder)
{
    const char* const cube = "meshes/companion_cube.obj";
    const char* const library = "meshes/companion_cube.mtl";
    // The name appears in the message as the model wrote it, not as resolved, so each row passes
    // the very text it put into the mtllib line or left there.
    auto outside = [cube](const std::string& name)
    {
        return std::vector<std::string>{"WARNING: Model file '" + std::string(cube) + "' names '" + name +
                                        "', which lies outside its data folder; it is not opened"};
    };
    // A damaged file is root/data/meshes/name, so three steps up give the root that also holds
    // "outside".
    auto root = [](const fs::path& file) { return file.parent_path().parent_path().parent_path(); };
    const std::vector<DamageRow> rows = {
        {cube, "an mtllib climbing out with ..", CubeLibraryNamed("../../outside/escape.mtl"),
         outside("../../outside/escape.mtl"), Loads(CubeWithoutTheLibrary)},
        {cube, "an mtllib of an absolute path",
         [root](const fs::path& file) { CubeLibraryNamed((root(file) / "outside/escape.mtl").string())(file); },
         outside((fs::path(m_root) / "outside/escape.mtl").string()), Loads(CubeWithoutTheLibrary)},
        {cube, "an mtllib climbing out through a folder link",
         [root](const fs::path& file)
         {
             // The system follows the link before it applies "..", so sub/.. is the parent of
             // outside/deeper, and sub/../escape.mtl is the library in "outside". Deeper must be a
             // real folder there for that climb to work.
             fs::create_directories(root(file) / "outside/deeper");
             fs::create_directory_symlink(root(file) / "outside/deeper", file.parent_path() / "sub");
             CubeLibraryNamed("sub/../escape.mtl")(file); // "meshes/escape.mtl" by its text alone
         },
         outside("sub/../escape.mtl"), Loads(CubeWithoutTheLibrary)},
        {library, "a library that is a link to a file outside",
         [root](const fs::path& file)
         {
             fs::remove(file);
             // Here the model's text is unchanged and names a file in its own folder; only
             // following the link shows that the content lies elsewhere.
             fs::create_symlink(root(file) / "outside/escape.mtl", file);
         },
         outside("companion_cube.mtl"), Loads(CubeWithoutTheLibrary), cube},
        {cube, "the model folder a link to a copy", // legitimate: nothing is said, the library is read
         [](const fs::path& file)
         {
             const fs::path data = file.parent_path().parent_path();
             // The files keep their names and "meshes" still leads to them, so the catalogue's
             // relative path works as before. A comparison of a resolved path with an unresolved
             // one would take the library for an outside file.
             fs::rename(data / "meshes", data / "realMeshes");
             fs::create_directory_symlink(data / "realMeshes", data / "meshes");
         },
         {}, Loads(CubeWithoutTheLibrary)},
        {cube, "the model folder made of links to a copy", // legitimate, as the test copies are made
         [](const fs::path& file)
         {
             const fs::path data = file.parent_path().parent_path();
             fs::rename(data / "meshes", data / "realMeshes");
             fs::create_directory(data / "meshes");
             // Each file is a link out of "meshes" into "realMeshes", the model's own as well as
             // its library's, and the two still end up side by side. The row's empty list demands
             // that this is accepted without a word.
             for (const fs::directory_entry& entry : fs::directory_iterator(data / "realMeshes"))
                 fs::create_symlink(entry.path(), data / "meshes" / entry.path().filename());
         },
         {}, Loads(CubeWithoutTheLibrary)},
    };
    RunRows(rows);
}

} // namespace
} // namespace tav
