/*
 * Runs the demo from start to exit: the window and its GL context first, then the assets, then the
 * engine's loop.
 */
#include "assets/ResourceManager.h"
#include "demo/AssetCatalogue.h"
#include "engine/DerEngine.h"
#include "engine/Window.h"
#include "engine/WindowAndContext.h"
#include "shading/PlaceholderTextures.h"
#include "shading/ScreenQuad.h"
#include "shading/ShadowMapFence.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    using namespace tav;

    // Line-buffered, so a log read through a pipe is complete even when the process is stopped.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);

    std::puts("Morvane");
    std::puts("by the Morvane developers");
    std::puts("Morvane real-time graphics demo, 2026");

    InitWindowAndContext(ChooseWindowMode(argc, argv));
    LoadAssets();

    {
        // The block destroys the engine before the releases below, while the resources it may
        // refer to still exist.
        auto engine = std::make_unique<DerEngine>();
        engine->Run();
    }

    // The releases come before Window::Terminate because GL objects can only be deleted while
    // their context exists.
    ResourceManager::GetInstance().ClearAll();
    ScreenQuad::ReleaseSharedQuads();
    ShadowMapFence::Release();
    PlaceholderTextures::Release();

    Window::Terminate();
    return 0;
}
