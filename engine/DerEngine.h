#pragma once

#include "engine/EngineGameComponent.h"
#include "engine/InputHelper.h"

#include <memory>
#include <vector>

namespace tav
{

class DemoScene;

/// The engine: the component container, the scenes in play order and the frame loop.
class DerEngine : public EngineGameComponent
{
public:
    /// Creates the demo's scenes in play order.
    DerEngine();
    /// Plays the given scenes instead (owned from now on).
    explicit DerEngine(std::vector<std::unique_ptr<DemoScene>> scenes);
    ~DerEngine() override;

    /// Escape or a closed window ends the loop; a press of N asks for the next scene.
    void Update(const GameTime& gameTime) override;
    /// The frame loop; returns when it has ended and the loop's own components are gone.
    void Run();

    bool IsRunning() const { return m_running; }
    InputHelper& Input() { return m_input; }
    size_t SceneCount() const { return m_scenes.size(); }
    /// The elapsed time at which the current scene started: its scene time is elapsed minus this.
    double GetSceneStartTime() const { return m_sceneStartTime; }

protected:
    DerEngine* Engine() override { return this; }

private:
    /// Stops the current scene and starts the next one if the duration is over or N was pressed.
    void SwitchScenesIfDue(GameTime& gameTime);
    /// Set-up is not scene time: the clock's start moves on by the seconds since setUpBegan, so
    /// the next frame goes on from this frame's elapsed, as if the set-up had taken no time.
    void ExcludeSetUpFromTheClock(GameTime& gameTime, double setUpBegan);

    std::vector<std::unique_ptr<DemoScene>> m_scenes;
    InputHelper m_input;
    bool m_running = true;
    bool m_nextScene = false;

    size_t m_sceneIndex = 0;
    double m_sceneStartTime = 0.0;
};

} // namespace tav
