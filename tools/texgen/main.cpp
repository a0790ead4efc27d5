// texgen: writes every texture and font of the demo below a data folder.
//
//   texgen <data dir>                          generate everything
//   texgen --only <text> <data dir>            only the jobs whose name contains <text>
//   texgen --contact-sheet <out.png> <data dir> one PNG with every generated texture and its name
//
// The output depends on nothing but this program and the DejaVu fonts: no clock, no random device.
#include "tools/texgen/ContactSheet.h"
#include "tools/texgen/Output.h"

#include <FreeImage.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{

int Usage()
{
    std::fprintf(stderr, "usage: texgen [--only <text>] <data dir>\n"
                         "       texgen --contact-sheet <out.png> <data dir>\n");
    return 2;
}

int Generate(const std::string& dataDir, const std::string& only)
{
    std::vector<texgen::Job> jobs = texgen::AllJobs();
    if (!only.empty())
        jobs.erase(std::remove_if(jobs.begin(), jobs.end(),
                                  [&](const texgen::Job& j) { return j.name.find(only) == std::string::npos; }),
                   jobs.end());
    std::stable_sort(jobs.begin(), jobs.end(), [](const texgen::Job& a, const texgen::Job& b) { return a.cost > b.cost; });

    texgen::Output output(dataDir);
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++)
            jobs[i].run(output);
    };
    const unsigned count = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < count; ++t)
        threads.emplace_back(worker);
    for (std::thread& t : threads)
        t.join();

    if (output.Failed())
        return 1;
    if (only.empty())
    {
        const std::vector<std::string> missing = output.Missing();
        for (const std::string& path : missing)
            std::fprintf(stderr, "texgen: not generated: %s\n", path.c_str());
        if (!missing.empty())
            return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    FreeImage_Initialise(FALSE);
    int result = 0;
    if (argc == 4 && std::strcmp(argv[1], "--contact-sheet") == 0)
        result = texgen::WriteContactSheet(argv[2], argv[3]) ? 0 : 1;
    else if (argc == 4 && std::strcmp(argv[1], "--only") == 0)
        result = Generate(argv[3], argv[2]);
    else if (argc == 2 && argv[1][0] != '-')
        result = Generate(argv[1], std::string());
    else
        result = Usage();
    FreeImage_DeInitialise();
    return result;
}
