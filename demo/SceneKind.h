#pragma once

namespace tav
{

/// The five scenes of the demo, in play order; the passes whose behaviour differs by scene only
/// in a table (the composition's time window) are told which one they serve.
enum class SceneKind
{
    World,
    Door,
    ImpossibleRoom,
    Tav,
    Credits,
};

} // namespace tav
