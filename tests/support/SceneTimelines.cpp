/*
 * Lists the demo's scenes as names with factories, for tests that run once per scene.
 */
#include "tests/support/SceneTimelines.h"

#include "demo/HelloCreditsScene.h"
#include "demo/HelloDoorScene.h"
#include "demo/HelloImpossibROOMScene.h"
#include "demo/HelloTavScene.h"
#include "demo/HelloWorldScene.h"

namespace tav
{

std::ostream& operator<<(std::ostream& out, const Timeline& timeline)
{
    return out << timeline.name;
}

std::vector<Timeline> SceneTimelines()
{
    // No scene is built here; each call of make returns a new one owned by the caller, so tests
    // share no scene object.
    return {
        {"HelloWorldScene", [] { return std::make_unique<HelloWorldScene>(); }},
        {"HelloDoorScene", [] { return std::make_unique<HelloDoorScene>(); }},
        {"HelloImpossibROOMScene", [] { return std::make_unique<HelloImpossibROOMScene>(); }},
        {"HelloTavScene", [] { return std::make_unique<HelloTavScene>(); }},
        {"HelloCreditsScene", [] { return std::make_unique<HelloCreditsScene>(); }},
    };
}

} // namespace tav
