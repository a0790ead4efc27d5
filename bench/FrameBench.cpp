// Plays the demo exactly as build/morvane does, with a probe that times every frame; prints
// per scene the frames, median and 95th-percentile frame time, and the start-up time.
#include "assets/ResourceManager.h"
#include "bench/FrameTimer.h"
#include "demo/AssetCatalogue.h"
#include "engine/DerEngine.h"
#include "engine/Window.h"
#include "engine/WindowAndContext.h"
#include "shading/ScreenQuad.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    using namespace tav;
    const FrameTimer::Clock::time_point processStart = FrameTimer::Clock::now();
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);

    InitWindowAndContext(ChooseWindowMode(argc, argv));
    LoadAssets();

    std::vector<std::string> report;
    {
        auto engine = std::make_unique<DerEngine>();
        FrameTimer timer(*engine, processStart);
        engine->AddComponent(&timer, 0);
        engine->Run();
        report = timer.Report();
    }

    ResourceManager::GetInstance().ClearAll();
    ScreenQuad::ReleaseSharedQuads();
    Window::Terminate();

    for (const std::string& line : report)
        std::printf("BENCH %s\n", line.c_str());
    return 0;
}
