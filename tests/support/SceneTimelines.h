#pragma once

#include "demo/SceneBase.h"

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace tav
{

/// One scene of a per-scene test, played over its whole timeline: its name (the test's) and how
/// to make it.
struct Timeline
{
    const char* name;
    std::function<std::unique_ptr<SceneBase>()> make;
};

/// GoogleTest prints a timeline in a failure message as its scene's name.
std::ostream& operator<<(std::ostream& out, const Timeline& timeline);

/// The five scenes of the demo, in their order.
std::vector<Timeline> SceneTimelines();

} // namespace tav
