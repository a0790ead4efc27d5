/*
 * Makes the demo's scenes in the order SceneKind lists them: World, Door, ImpossibleRoom, Tav,
 * Credits. The push order is the play order, and the returned vector owns the scenes, so
 * destroying it destroys them.
 */
#include "demo/SceneList.h"

#include "demo/DemoScene.h"
#include "demo/HelloCreditsScene.h"
#include "demo/HelloDoorScene.h"
#include "demo/HelloImpossibROOMScene.h"
#include "demo/HelloWorldScene.h"
#include "demo/HelloTavScene.h"

namespace tav
{

std::vector<std::unique_ptr<DemoScene>> CreateDemoScenes()
{
    std::vector<std::unique_ptr<DemoScene>> scenes;
    scenes.push_back(std::make_unique<HelloWorldScene>());
    scenes.push_back(std::make_unique<HelloDoorScene>());
    scenes.push_back(std::make_unique<HelloImpossibROOMScene>());
    scenes.push_back(std::make_unique<HelloTavScene>());
    scenes.push_back(std::make_unique<HelloCreditsScene>());
    return scenes;
}

} // namespace tav
