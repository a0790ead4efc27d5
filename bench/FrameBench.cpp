// Plays the demo exactly as build/morvane does, with a probe that times every frame; prints per
// scene the frames, median and 95th-percentile frame time, the main thread's CPU time per frame
// and the reference pass, and the start-up time.
//   morvane_framebench [-f] [--profile] [--scene NAME]...
//   --profile: each pass's time too (glFinish around every pass); --scene: play only the named
//   scenes (as their GetName() gives), in play order.
#include "assets/ResourceManager.h"
#include "bench/FrameTimer.h"
#include "bench/ReferencePass.h"
#include "demo/AssetCatalogue.h"
#include "demo/DemoScene.h"
#include "demo/SceneList.h"
#include "engine/DerEngine.h"
#include "engine/GlobalRegistry.h"
#include "engine/PassProfiler.h"
#include "engine/Window.h"
#include "engine/WindowAndContext.h"
#include "shading/ScreenQuad.h"
#include "shading/ShadowMapFence.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace tav;
    const FrameTimer::Clock::time_point processStart = FrameTimer::Clock::now();
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);

    std::vector<const char*> windowArguments{argv[0]};
    std::vector<std::string> onlyScenes;
    bool profile = false;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--profile") == 0)
            profile = true;
        else if (std::strcmp(argv[i], "--scene") == 0 && i + 1 < argc)
            onlyScenes.push_back(argv[++i]);
        else
            windowArguments.push_back(argv[i]);
    }

    InitWindowAndContext(ChooseWindowMode(static_cast<int>(windowArguments.size()), windowArguments.data()));
    LoadAssets();
    PassProfiler::SetEnabled(profile);

    std::vector<std::string> report;
    {
        const GlobalRegistry& registry = GlobalRegistry::GetInstance();
        ReferencePass reference(registry.m_width, registry.m_height);
        std::vector<std::unique_ptr<DemoScene>> scenes = CreateDemoScenes();
        if (!onlyScenes.empty())
        {
            std::vector<std::unique_ptr<DemoScene>> chosen;
            for (std::unique_ptr<DemoScene>& scene : scenes)
                if (std::find(onlyScenes.begin(), onlyScenes.end(), scene->GetName()) != onlyScenes.end())
                    chosen.push_back(std::move(scene));
            scenes = std::move(chosen);
        }
        auto engine = std::make_unique<DerEngine>(std::move(scenes));
        FrameTimer timer(*engine, processStart, reference.IsReady() ? &reference : nullptr);
        engine->AddComponent(&timer, 0);
        engine->Run();
        report = timer.Report();
    }

    ResourceManager::GetInstance().ClearAll();
    ScreenQuad::ReleaseSharedQuads();
    ShadowMapFence::Release();
    Window::Terminate();

    for (const std::string& line : report)
        std::printf("BENCH %s\n", line.c_str());
    return 0;
}
