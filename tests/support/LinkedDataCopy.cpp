/*
 * Builds a temporary mirror of data folders from real directories and symbolic links, in which a
 * test can swap single files without touching the originals.
 */
#include "tests/support/LinkedDataCopy.h"

#include "tests/support/TestPaths.h"

#include <fstream>

namespace tav
{

std::filesystem::path LinkedDataCopy(const std::string& tag, std::initializer_list<const char*> folders)
{
    namespace fs = std::filesystem;
    const fs::path copy = MakeTempDir(tag);
    for (const char* folder : folders)
    {
        fs::create_directories(copy / folder);
        // A directory is visited before its contents, so the parent of each link exists when the
        // link is made.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(DataDir()) / folder))
        {
            const fs::path target = copy / fs::relative(entry.path(), DataDir());
            if (entry.is_directory())
                fs::create_directories(target);
            else
                fs::create_symlink(entry.path(), target);
        }
    }
    return copy;
}

void ReplaceLinkedFile(const std::filesystem::path& file, const std::string& bytes)
{
    // Opening the link for writing would follow it and overwrite the generated file, so the link
    // goes first.
    std::filesystem::remove(file);
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace tav
