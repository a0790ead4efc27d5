#include "demo/SceneList.h"

#include "demo/DemoScene.h"

namespace tav
{

std::vector<std::unique_ptr<DemoScene>> CreateDemoScenes()
{
    std::vector<std::unique_ptr<DemoScene>> scenes;
    return scenes;
}

} // namespace tav
