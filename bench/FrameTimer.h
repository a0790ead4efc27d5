#pragma once

#include "engine/GameComponent.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tav
{

class DerEngine;
class ReferencePass;

/// Benchmark probe: updated first every frame, it records per current scene the wall time
/// between frames, the scene time of its first frames and how long it was shown, the main
/// thread's CPU time, and (when the pass profile is on) each pass's time
/// in the frame; about once a second it measures the reference pass, whose time it keeps out of
/// the frame's. Also the time from process start to the first frame.
class FrameTimer : public GameComponent
{
public:
    using Clock = std::chrono::steady_clock;

    /// reference may be null (no multiples reported).
    FrameTimer(const DerEngine& engine, Clock::time_point processStart, ReferencePass* reference);

    void Initialize(DerEngine*) override {}
    void Finalize(DerEngine*) override {}
    void Update(const GameTime& gameTime) override;
    const char* GetName() override { return "FrameTimer"; }

    /// The start-up time, then per scene its frame figures and, when profiled, the pass table.
    std::vector<std::string> Report() const;

    /// A frame counts as a hitch when it takes more than this many times the median of its neighbours.
    static constexpr double HITCH_FACTOR = 2.5;
    static constexpr size_t HITCH_NEIGHBOURS = 30;
    struct Hitches
    {
        double longest = 0.0; ///< ms
        int count = 0;
        /// Where the first ones fall: the seconds since the scene's first frame, and their ms.
        std::vector<std::pair<double, double>> first;
    };
    /// How many hitches the report places in the scene.
    static constexpr size_t HITCHES_PLACED = 8;
    /// The longest frame and the hitches of one scene's frame times, leaving out its first frame
    /// (the switch to it, which holds its set-up).
    static Hitches FindHitches(const std::vector<double>& milliseconds);

private:
    struct SceneFrames
    {
        std::string name;
        std::vector<double> milliseconds;
        std::vector<double> cpuMilliseconds;
        std::vector<double> referenceMilliseconds;
        /// Per pass, its summed time in each frame it ran in; in the order first seen.
        std::vector<std::string> passOrder;
        std::map<std::string, std::vector<double>> passes;
        std::map<std::string, std::vector<double>> passCpu; ///< the main thread's CPU ms per frame
        /// The scene time of its first two frames, and of its last.
        std::vector<double> firstSceneTimes;
        double lastSceneTime = 0.0;
        /// Wall time of its first and last frame.
        Clock::time_point firstFrame;
        Clock::time_point lastFrame;
    };

    void ReportScene(const SceneFrames& scene, std::vector<std::string>& lines) const;

    const DerEngine& m_engine;
    Clock::time_point m_processStart;
    ReferencePass* m_reference;
    Clock::time_point m_last;
    Clock::time_point m_lastReference;
    double m_lastCpu = 0.0;
    bool m_started = false;
    double m_startUpSeconds = 0.0;
    std::vector<SceneFrames> m_scenes;
};

} // namespace tav
