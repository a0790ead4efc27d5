#pragma once

#include <memory>
#include <vector>

namespace tav
{

class DemoScene;

/// The scenes of the demo in play order, newly made (only their constructors run).
std::vector<std::unique_ptr<DemoScene>> CreateDemoScenes();

} // namespace tav
