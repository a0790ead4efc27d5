// Picture check for changes that must not change the picture: plays every scene on the scene
// harness (simulated clock, seeded random sources) and writes its frames at fixed scene times,
// drawing the frames just before each one as the frame loop would (so that anything kept from
// frame to frame is used); and compares two such sets.
//   morvane_pictures shoot DIR [SCENE[:T,T...]...] frames to DIR/<scene>-<time>.png (at the
//                                                 times given, or at the scene's fixed times)
//   morvane_pictures compare BEFORE AFTER [--approximate]
// compare prints per frame the mean absolute difference (levels per channel) and the share of
// pixels with a channel more than 8 levels off; it exits 1 when a frame is over the limits
// (mean 1 and 0.1 %, or mean 2 with --approximate) or missing.
#include "demo/HelloCreditsScene.h"
#include "demo/HelloDoorScene.h"
#include "demo/HelloImpossibROOMScene.h"
#include "demo/HelloTavScene.h"
#include "demo/HelloWorldScene.h"
#include "engine/GlobalRegistry.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/ScenePicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace tav;

constexpr double STEP = 1.0 / 30.0;
/// Frames drawn before each picture.
constexpr int FRAMES_BEFORE = 6;

struct SceneShots
{
    const char* name;
    std::function<std::unique_ptr<SceneBase>()> make;
    std::vector<double> times;
};

std::vector<SceneShots> AllShots()
{
    return {
        {"HelloWorldScene", [] { return std::make_unique<HelloWorldScene>(); }, {3.0, 26.0, 48.0, 67.0}},
        {"HelloDoorScene", [] { return std::make_unique<HelloDoorScene>(); }, {5.0, 14.0, 31.0, 40.0}},
        {"HelloImpossibROOMScene", [] { return std::make_unique<HelloImpossibROOMScene>(); }, {2.0, 14.0, 26.0, 33.0}},
        {"HelloTavScene", [] { return std::make_unique<HelloTavScene>(); }, {5.0, 20.0, 45.0, 50.0, 60.0}},
        {"HelloCreditsScene", [] { return std::make_unique<HelloCreditsScene>(); }, {5.0, 20.0, 30.0, 50.0}},
    };
}

/// "HelloWorldScene:20,36" names a scene and the times to shoot it at; a bare name keeps its times.
bool ParseShot(const std::string& argument, std::string& name, std::vector<double>& times)
{
    const std::size_t colon = argument.find(':');
    name = argument.substr(0, colon);
    times.clear();
    if (colon == std::string::npos)
        return true;
    const std::string list = argument.substr(colon + 1);
    std::size_t start = 0;
    while (start <= list.size())
    {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string item = list.substr(start, comma - start);
        char* end = nullptr;
        const double time = std::strtod(item.c_str(), &end);
        if (item.empty() || end != item.c_str() + item.size() || !std::isfinite(time) || time < 0.0)
        {
            std::fprintf(stderr, "morvane_pictures: '%s' is not a scene time in '%s'\n", item.c_str(),
                         argument.c_str());
            return false;
        }
        times.push_back(time);
        start = comma + 1;
    }
    return true;
}

int Shoot(const std::string& dir, const std::vector<std::string>& arguments)
{
    std::vector<std::string> only;
    std::vector<std::vector<double>> onlyTimes;
    for (const std::string& argument : arguments)
    {
        std::string name;
        std::vector<double> times;
        if (!ParseShot(argument, name, times))
            return 2;
        only.push_back(name);
        onlyTimes.push_back(times);
    }
    std::vector<SceneShots> all = AllShots();
    for (const std::string& name : only)
        if (std::none_of(all.begin(), all.end(), [&](const SceneShots& shots) { return name == shots.name; }))
        {
            std::fprintf(stderr, "morvane_pictures: no scene '%s'\n", name.c_str());
            return 2;
        }
    if (!SceneHarness::EnsureContext())
    {
        std::fprintf(stderr, "morvane_pictures: no GL context (is DISPLAY set?)\n");
        return 1;
    }
    SceneHarness::LoadCatalogue();
    std::filesystem::create_directories(dir);
    GlobalRegistry& registry = GlobalRegistry::GetInstance();
    for (SceneShots& shots : all)
    {
        const auto named = std::find(only.begin(), only.end(), shots.name);
        if (!only.empty() && named == only.end())
            continue;
        if (named != only.end() && !onlyTimes[named - only.begin()].empty())
            shots.times = onlyTimes[named - only.begin()];
        // One scene object per picture, so that each starts from the same state.
        for (double time : shots.times)
        {
            registry.m_ssaoEnabled = true;
            registry.m_dofEnabled = true;
            registry.m_normalMappingEnabled = true;
            std::unique_ptr<SceneBase> scene = shots.make();
            scene->SeedRandomSources(7);
            SceneHarness harness(*scene, 5.0, STEP);
            harness.Begin();
            harness.DrawFramesUpTo(time, FRAMES_BEFORE);
            char name[256];
            std::snprintf(name, sizeof(name), "%s/%s-%05.1f.png", dir.c_str(), shots.name, time);
            if (!harness.ReadPicture().WritePng(name))
                std::fprintf(stderr, "morvane_pictures: %s not written\n", name);
            else
                std::printf("%s\n", name);
            harness.End();
        }
    }
    SceneHarness::ReleaseCatalogue();
    return 0;
}

int Compare(const std::string& before, const std::string& after, bool approximate)
{
    const double meanLimit = approximate ? 2.0 : 1.0;
    const double shareLimit = approximate ? 100.0 : 0.1;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(before))
        if (entry.path().extension() == ".png")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    bool allWithin = !names.empty();
    std::printf("%-34s %10s %10s %10s\n", "picture", "mean", ">8 levels", "max");
    for (const std::string& name : names)
    {
        const ScenePicture a = ScenePicture::LoadPng(before + "/" + name);
        const ScenePicture b = ScenePicture::LoadPng(after + "/" + name);
        if (a.Empty() || b.Empty() || !a.SameSize(b))
        {
            std::printf("%-34s missing or of another size\n", name.c_str());
            allWithin = false;
            continue;
        }
        const PictureDifference difference = PictureDifference::Of(a, b, 8);
        const bool within = difference.mean <= meanLimit && difference.sharePercent <= shareLimit;
        allWithin = allWithin && within;
        std::printf("%-34s %10.4f %9.4f%% %10d%s\n", name.c_str(), difference.mean, difference.sharePercent,
                    difference.maximum, within ? "" : "  OVER");
    }
    return allWithin ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "shoot") == 0)
        return Shoot(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    if (argc >= 4 && std::strcmp(argv[1], "compare") == 0)
        return Compare(argv[2], argv[3], argc >= 5 && std::strcmp(argv[4], "--approximate") == 0);
    std::fprintf(stderr, "usage: morvane_pictures shoot DIR [SCENE...] | compare BEFORE AFTER [--approximate]\n");
    return 2;
}
