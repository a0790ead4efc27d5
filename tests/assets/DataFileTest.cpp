// The one door of the data files without a GL context: what is refused on the handle it opened
// (a folder, a pipe, a device, a file past its kind's limit) and the data folder judged on the
// file that was opened, not on its name.
#include "assets/DataFile.h"
#include "assets/DataFolder.h"
#include "engine/LogCapture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace tav
{
namespace
{

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

/// A data folder `data/meshes` with one model, a sibling `data/meshes2` whose name begins with
/// the folder's, a folder `outside` beside `data`, and in the data folder a file named like the
/// outside one (what a judge of names alone would read in its place).
class DataFileFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = fs::canonical(MakeTempDir("data_file"));
        WriteFile(Meshes() / "model.obj", "o inside\n");
        WriteFile(Meshes() / "c.obj", "o inside, named like the outside file\n");
        WriteFile(m_root / "data" / "meshes2" / "b.obj", "o sibling\n");
        WriteFile(m_root / "outside" / "deep" / "d.obj", "o outside, deep\n");
        WriteFile(m_root / "outside" / "c.obj", "o outside\n");
    }
    void TearDown() override { fs::remove_all(m_root); }

    fs::path Meshes() const { return m_root / "data" / "meshes"; }

    fs::path m_root;
};

/// A path read with the folder of `meshes/model.obj` as its data folder.
struct ContainmentRow
{
    const char* name;
    std::function<std::string(const fs::path& root)> make; ///< makes what the row needs; the path to read
    std::string content;                                   ///< what is read, or empty for a refusal
    std::function<std::string(const fs::path& root)> why;  ///< the reason of a refusal
};

std::string Outside(const fs::path& opened)
{
    return "it lies outside its data folder (it is '" + opened.string() + "')";
}

const std::vector<ContainmentRow>& ContainmentRows()
{
    static const std::vector<ContainmentRow> rows = {
        {"a file in the folder", [](const fs::path& root) { return (root / "data/meshes/model.obj").string(); },
         "o inside\n", [](const fs::path&) { return std::string(); }},
        {"a file in a sibling folder whose name begins with the folder's",
         [](const fs::path& root) { return (root / "data/meshes2/b.obj").string(); }, "",
         [](const fs::path& root) { return Outside(root / "data/meshes2/b.obj"); }},
        {"a link in the folder to a file of the sibling folder",
         [](const fs::path& root)
         {
             fs::create_symlink(root / "data/meshes2/b.obj", root / "data/meshes/b.obj");
             return (root / "data/meshes/b.obj").string();
         },
         "", [](const fs::path& root) { return Outside(root / "data/meshes2/b.obj"); }},
        // By its name the path is meshes/c.obj; the system leaves the link's target at `..`.
        {"a link to a folder outside, then ..",
         [](const fs::path& root)
         {
             fs::create_directory_symlink(root / "outside/deep", root / "data/meshes/deep");
             return (root / "data/meshes/deep/../c.obj").string();
         },
         "", [](const fs::path& root) { return Outside(root / "outside/c.obj"); }},
        {"a link in the folder to a file in the folder",
         [](const fs::path& root)
         {
             fs::create_symlink("model.obj", root / "data/meshes/again.obj");
             return (root / "data/meshes/again.obj").string();
         },
         "o inside\n", [](const fs::path&) { return std::string(); }},
        {"a dangling link",
         [](const fs::path& root)
         {
             fs::create_symlink(root / "outside/gone.obj", root / "data/meshes/gone.obj");
             return (root / "data/meshes/gone.obj").string();
         },
         "", [](const fs::path&) { return std::string("it does not exist"); }},
        {"a link that leads to itself",
         [](const fs::path& root)
         {
             fs::create_symlink("self.obj", root / "data/meshes/self.obj");
             return (root / "data/meshes/self.obj").string();
         },
         "",
         [](const fs::path&)
         { return std::string("it is a link that leads back to itself (or through too many links)"); }},
        {"the folder itself", [](const fs::path& root) { return (root / "data/meshes").string(); }, "",
         [](const fs::path&) { return std::string("it is a folder, not a file"); }},
        {"the folder itself, through .", [](const fs::path& root) { return (root / "data/meshes/.").string(); }, "",
         [](const fs::path&) { return std::string("it is a folder, not a file"); }},
        {"a folder in the folder",
         [](const fs::path& root)
         {
             fs::create_directory(root / "data/meshes/sub.mtl");
             return (root / "data/meshes/sub.mtl").string();
         },
         "", [](const fs::path&) { return std::string("it is a folder, not a file"); }},
    };
    return rows;
}

TEST_F(DataFileFolders, EachPathIsJudgedOnTheFileItOpened)
{
    const DataFolder folder((Meshes() / "model.obj").string());
    for (const ContainmentRow& row : ContainmentRows())
    {
        SCOPED_TRACE(row.name);
        const std::string path = row.make(m_root);
        std::string content = "left over";
        std::string why = "left over";
        EXPECT_EQ(DataFile::Read(path, DataFile::Kind::Model, content, &folder, why), !row.content.empty());
        EXPECT_EQ(content, row.content);
        EXPECT_EQ(why, row.why(m_root));
    }
}

TEST_F(DataFileFolders, TheLoggedFormNamesTheFileAndTheReasonInOneLine)
{
    const DataFolder folder((Meshes() / "model.obj").string());
    const std::string sibling = (m_root / "data/meshes2/b.obj").string();
    LogCapture log;
    std::string content;
    EXPECT_FALSE(DataFile::Read(sibling, DataFile::Kind::MaterialLibrary, content, &folder));
    EXPECT_EQ(log.Lines(), std::vector<std::string>(
                               {"WARNING: Material library '" + sibling + "' is refused: " + Outside(sibling)}));
}

// The door checks what it opened each time: a link that held a file of the folder when its name
// was judged, and then leads out, is refused at the next open.
TEST_F(DataFileFolders, ALinkChangedBetweenTwoOpensIsJudgedAnew)
{
    const fs::path link = Meshes() / "changing.obj";
    fs::create_symlink(Meshes() / "model.obj", link);
    const DataFolder folder((Meshes() / "model.obj").string());
    EXPECT_TRUE(folder.Holds(link.string()));
    std::string content;
    std::string why;
    EXPECT_TRUE(DataFile::Read(link.string(), DataFile::Kind::Model, content, &folder, why)) << why;
    EXPECT_EQ(content, "o inside\n");

    fs::remove(link);
    fs::create_symlink(m_root / "outside" / "c.obj", link);
    EXPECT_FALSE(DataFile::Read(link.string(), DataFile::Kind::Model, content, &folder, why));
    EXPECT_EQ(why, Outside(m_root / "outside" / "c.obj"));
    EXPECT_EQ(content, "");
}

// The name checks of the folder compare whole names, never text: the sibling folder is not in it.
TEST_F(DataFileFolders, ASiblingFolderNamedLikeTheFolderIsNotHeld)
{
    const DataFolder folder((Meshes() / "model.obj").string());
    EXPECT_TRUE(folder.Holds((Meshes() / "model.obj").string()));
    EXPECT_FALSE(folder.Holds((m_root / "data/meshes2/b.obj").string()));
    EXPECT_TRUE(folder.HoldsResolved((Meshes() / "model.obj").string()));
    EXPECT_FALSE(folder.HoldsResolved((m_root / "data/meshes2/b.obj").string()));
    EXPECT_FALSE(folder.HoldsResolved((m_root / "data/meshes").string() + "2"));
}

/// A special file in the place of a data file, and the reason the door gives for it. Each row
/// returns at once: a pipe is opened without waiting for a writer.
struct SpecialFileRow
{
    const char* name;
    std::function<void(const fs::path& file)> make; ///< puts it at `file`
    const char* below;                              ///< read at `file` / below, when given
    DataFile::Kind kind;
    std::string why;
};

TEST(DataFileTest, SpecialFilesAreRefusedWithoutBlocking)
{
    const fs::path root = MakeTempDir("data_file_special");
    const std::vector<SpecialFileRow> rows = {
        {"a folder", [](const fs::path& file) { fs::create_directory(file); }, nullptr, DataFile::Kind::ShaderSource,
         "it is a folder, not a file"},
        {"a named pipe", [](const fs::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, nullptr,
         DataFile::Kind::FontMetrics, "it is a named pipe, not a file"},
        {"a link to the zero device", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); }, nullptr,
         DataFile::Kind::Image, "it is a device, not a file"},
        {"a link to a named pipe outside",
         [&root](const fs::path& file)
         {
             ASSERT_EQ(mkfifo((root / "pipe").c_str(), 0600), 0);
             fs::create_symlink(root / "pipe", file);
         },
         nullptr, DataFile::Kind::Model, "it is a named pipe, not a file"},
        {"a sparse file one byte past the shader limit",
         [](const fs::path& file)
         {
             WriteFile(file, "");
             fs::resize_file(file, DataFile::Limit(DataFile::Kind::ShaderSource) + 1);
         },
         nullptr, DataFile::Kind::ShaderSource,
         "it holds 1048577 bytes, more than the 1 MiB that shader sources are allowed"},
        {"a sparse file past the model limit",
         [](const fs::path& file)
         {
             WriteFile(file, "");
             fs::resize_file(file, uint64_t(1) << 40);
         },
         nullptr, DataFile::Kind::Model,
         "it holds 1099511627776 bytes, more than the 32 MiB that model files are allowed"},
        {"nothing", [](const fs::path&) {}, nullptr, DataFile::Kind::MaterialLibrary, "it does not exist"},
        {"a file under a file", [](const fs::path& file) { WriteFile(file, "x"); }, "x", DataFile::Kind::ShaderSource,
         "a name on its path is a file, not a folder"},
    };
    int index = 0;
    for (const SpecialFileRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        const fs::path file = root / ("file" + std::to_string(index++));
        row.make(file);
        const fs::path read = row.below != nullptr ? file / row.below : file;
        std::string content = "left over";
        std::string why;
        EXPECT_FALSE(DataFile::Read(read.string(), row.kind, content, nullptr, why));
        EXPECT_EQ(why, row.why);
        EXPECT_EQ(content, "");
    }
    fs::remove_all(root);
}

TEST(DataFileTest, AFileAtItsLimitIsReadWhole)
{
    const fs::path root = MakeTempDir("data_file_limit");
    const std::string bytes(static_cast<size_t>(DataFile::Limit(DataFile::Kind::FontMetrics)), 'x');
    WriteFile(root / "metrics.csv", bytes);
    std::string content;
    LogCapture log;
    EXPECT_TRUE(DataFile::Read((root / "metrics.csv").string(), DataFile::Kind::FontMetrics, content));
    EXPECT_EQ(content.size(), bytes.size());
    EXPECT_EQ(content, bytes);
    EXPECT_EQ(log.Lines(), std::vector<std::string>());
    fs::remove_all(root);
}

// The generated data fits every limit with room to spare: the largest file of each kind is far
// below its kind's limit.
TEST(DataFileTest, TheGeneratedDataIsFarWithinTheLimits)
{
    struct Folder
    {
        const char* name;
        DataFile::Kind kind;
    };
    for (const Folder& folder : {Folder{"shader", DataFile::Kind::ShaderSource},
                                 Folder{"textures", DataFile::Kind::Image}, Folder{"meshes", DataFile::Kind::Model}})
    {
        uint64_t largest = 0;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(DataDir()) / folder.name))
            if (entry.is_regular_file())
                largest = std::max<uint64_t>(largest, entry.file_size());
        SCOPED_TRACE(folder.name);
        EXPECT_GT(largest, 0u);
        EXPECT_LE(largest * 4, DataFile::Limit(folder.kind));
    }
}

} // namespace
} // namespace tav
