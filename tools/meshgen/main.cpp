// meshgen: writes every model of the demo's catalogue into a folder, or renders one of them.
//
//   meshgen <folder>                                     all 25 models into <folder>
//   meshgen --turntable <key|file> <out.png> [options]   one model alone, as a PNG
//        --time <seconds>   pose of the animation at that time (skinned models)
//        --yaw <degrees>    turn of the model about y (default 30)
//        --pitch <degrees>  camera elevation (default 20)
//        --inside <x,y,z>   view from that set-frame point instead (sets), with --look <x,y,z>
//        --with <key|file>  draw another model in the same frame (repeatable)
//        --size <W>x<H>     picture size (default 960x600)

#include "tools/meshgen/Models.h"
#include "tools/meshgen/Turntable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace tav::meshgen;

namespace
{

bool ParseVec3(const char* text, glm::vec3& out)
{
    return std::sscanf(text, "%f,%f,%f", &out.x, &out.y, &out.z) == 3;
}

int Usage()
{
    std::fprintf(stderr, "usage: meshgen <folder>\n"
                         "       meshgen --turntable <key|file> <out.png> [--time s] [--yaw deg] [--pitch deg]\n"
                         "               [--inside x,y,z --look x,y,z] [--with key] [--size WxH]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "--turntable") == 0)
    {
        const ModelEntry* entry = FindModel(argv[2]);
        if (!entry)
        {
            std::fprintf(stderr, "meshgen: no model '%s'\n", argv[2]);
            return 1;
        }
        TurntableOptions options;
        std::vector<ModelData> models{entry->build()};
        for (int i = 4; i + 1 < argc; i += 2)
        {
            std::string flag = argv[i];
            if (flag == "--time")
                options.time = static_cast<float>(std::atof(argv[i + 1]));
            else if (flag == "--yaw")
                options.yaw = static_cast<float>(std::atof(argv[i + 1]));
            else if (flag == "--pitch")
                options.pitch = static_cast<float>(std::atof(argv[i + 1]));
            else if (flag == "--inside")
                options.inside = ParseVec3(argv[i + 1], options.eye);
            else if (flag == "--look")
                ParseVec3(argv[i + 1], options.target);
            else if (flag == "--with")
            {
                const ModelEntry* extra = FindModel(argv[i + 1]);
                if (!extra)
                    return Usage();
                models.push_back(extra->build());
            }
            else if (flag == "--size")
                std::sscanf(argv[i + 1], "%dx%d", &options.width, &options.height);
            else
                return Usage();
        }
        return RenderTurntable(models, argv[3], options) ? 0 : 1;
    }
    if (argc != 2 || argv[1][0] == '-')
        return Usage();
    std::string folder = argv[1];
    mkdir(folder.c_str(), 0755);
    int failures = 0;
    for (const ModelEntry& entry : CatalogueModels())
        if (!WriteModel(entry, folder))
        {
            std::fprintf(stderr, "meshgen: cannot write %s/%s\n", folder.c_str(), entry.file);
            ++failures;
        }
    return failures ? 1 : 0;
}
