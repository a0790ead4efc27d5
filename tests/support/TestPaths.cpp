/*
 * Gives tests the directories fixed at build time, and temporary ones of their own.
 */
#include "tests/support/TestPaths.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace tav
{

std::string SourceDir()
{
    return TAV_SOURCE_DIR;
}

std::string DataDir()
{
    return TAV_DATA_DIR;
}

std::string BinaryDir()
{
    return TAV_BINARY_DIR;
}

std::string MakeTempDir(const std::string& tag)
{
    namespace fs = std::filesystem;
    // The process id separates parallel executables, the counter calls within one; leftovers under
    // the same name are removed first.
    static int counter = 0;
    fs::path dir = fs::temp_directory_path() /
                   ("morvane-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

} // namespace tav
