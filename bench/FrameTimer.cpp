#include "bench/FrameTimer.h"

#include "engine/EngineGameComponent.h"

#include <algorithm>
#include <cstdio>

namespace tav
{

namespace
{
constexpr uint32_t ORDER_SCENE = 69;

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    size_t index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}
} // namespace

FrameTimer::FrameTimer(const EngineGameComponent& engine, Clock::time_point processStart)
    : m_engine(engine), m_processStart(processStart)
{
}

void FrameTimer::Update(const GameTime&)
{
    Clock::time_point now = Clock::now();
    std::string scene = "(none)";
    auto it = m_engine.UpdateMap().find(ORDER_SCENE);
    if (it != m_engine.UpdateMap().end())
        scene = it->second->GetName();

    if (!m_started)
    {
        m_started = true;
        m_startUpSeconds = std::chrono::duration<double>(now - m_processStart).count();
    }
    else
    {
        // The time since the previous frame belongs to the scene that is current now: a switch
        // frame counts for the new scene, as it is the one that was drawn.
        if (m_scenes.empty() || m_scenes.back().name != scene)
            m_scenes.push_back({scene, {}});
        m_scenes.back().milliseconds.push_back(std::chrono::duration<double, std::milli>(now - m_last).count());
    }
    m_last = now;
}

std::vector<std::string> FrameTimer::Report() const
{
    std::vector<std::string> lines;
    char line[256];
    std::snprintf(line, sizeof(line), "start-up (process start to first frame): %.3f s", m_startUpSeconds);
    lines.push_back(line);
    for (const SceneFrames& scene : m_scenes)
    {
        std::snprintf(line, sizeof(line), "scene %-24s frames %6zu  median %8.2f ms  p95 %8.2f ms",
                      scene.name.c_str(), scene.milliseconds.size(), Percentile(scene.milliseconds, 0.5),
                      Percentile(scene.milliseconds, 0.95));
        lines.push_back(line);
    }
    return lines;
}

} // namespace tav
