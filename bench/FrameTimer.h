#pragma once

#include "engine/GameComponent.h"

#include <chrono>
#include <string>
#include <vector>

namespace tav
{

class EngineGameComponent;

/// Benchmark probe: updated first every frame, it records the wall time between frames per
/// current scene and the time from process start to the first frame.
class FrameTimer : public GameComponent
{
public:
    using Clock = std::chrono::steady_clock;

    FrameTimer(const EngineGameComponent& engine, Clock::time_point processStart);

    void Initialize(DerEngine*) override {}
    void Finalize(DerEngine*) override {}
    void Update(const GameTime& gameTime) override;
    const char* GetName() override { return "FrameTimer"; }

    /// Lines "scene <name>: frames N, median X ms, p95 Y ms" and the start-up time.
    std::vector<std::string> Report() const;

private:
    struct SceneFrames
    {
        std::string name;
        std::vector<double> milliseconds;
    };

    const EngineGameComponent& m_engine;
    Clock::time_point m_processStart;
    Clock::time_point m_last;
    bool m_started = false;
    double m_startUpSeconds = 0.0;
    std::vector<SceneFrames> m_scenes;
};

} // namespace tav
