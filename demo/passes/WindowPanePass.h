#pragma once

#include "demo/passes/PassInput.h"

#include <memory>

namespace tav
{

class Camera;
class GameModel;
class SceneTargets;
class WindowShader;

/// The window panes drawn in the main pass with the mirror target's picture ("window"). Depth
/// writes are off while the panes draw and on again after.
class WindowPanePass
{
public:
    /// windows refers to the scene's model pointer, so the pass follows Initialize and Finalize.
    WindowPanePass(SceneTargets& targets, GameModel* const& windows);

    void Initialize();
    /// Draws into the bound target; nothing without panes or program.
    void Run(Camera& camera);

    GameModel* GetWindows() const { return m_windows; }

    /// What the last Run was handed: the camera (the source is m_mirrorRT).
    const PassInput& GetReceived() const { return m_received; }

private:
    SceneTargets& m_targets;
    GameModel* const& m_windows;
    std::shared_ptr<WindowShader> m_window;
    PassInput m_received;
};

} // namespace tav
