/*
 * Each update closes the interval since the previous one and files its wall time, CPU time and
 * pass samples under the scene that is current in the engine. The figures gather in one record per
 * run of a scene, and nothing is evaluated until the report is asked for. The report then reduces
 * each record to medians, percentiles and hitches, and sets them against the reference pass where
 * that was measured.
 */
#include "bench/FrameTimer.h"

#include "bench/ReferencePass.h"
#include "engine/DerEngine.h"
#include "engine/PassProfiler.h"

#include <algorithm>
#include <cstdio>

namespace tav
{

namespace
{
// The key under which the current scene is looked up in the engine's update map; with no entry
// there, the frames are filed under "(none)".
constexpr uint32_t ORDER_SCENE = 69;
constexpr double REFERENCE_INTERVAL_SECONDS = 1.0;

// Picks the nearest rank rather than interpolating, and sorts its own copy so that the caller's
// values stay in frame order. With four values, p 0.5 gives index 1.5 + 0.5 = 2, the third
// smallest, and p 0.95 gives 3.35, cut to 3, the largest. An empty list gives 0.
double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    size_t index = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}
} // namespace

FrameTimer::Hitches FrameTimer::FindHitches(const std::vector<double>& milliseconds)
{
    Hitches hitches;
    const size_t count = milliseconds.size();
    double sinceStart = 0.0;
    // The first frame holds the scene's set-up (reported as its switch); the scene's own
    // frames start after it.
    for (size_t i = 1; i < count; ++i)
    {
        hitches.longest = std::max(hitches.longest, milliseconds[i]);
        sinceStart += milliseconds[i] / 1000.0;
        // The 30 frames nearest to this one: half before and half after, more on one side where
        // the other runs out.
        const size_t span = HITCH_NEIGHBOURS + 1;
        // The window holds 31 frames including this one and slides inwards at either end, never
        // reaching frame 0. Of 100 frames, frame 50 looks at 35 to 65, frame 3 at 1 to 31 and
        // frame 99 at 69 to 99.
        size_t first = i >= 1 + HITCH_NEIGHBOURS / 2 ? i - HITCH_NEIGHBOURS / 2 : 1;
        first = std::max<size_t>(1, std::min(first, count > span ? count - span : 1));
        const size_t last = std::min(count, first + span);
        std::vector<double> neighbours;
        for (size_t j = first; j < last; ++j)
            if (j != i)
                neighbours.push_back(milliseconds[j]);
        // With just one frame after the switch there is nothing to compare it with; it still
        // counts as the longest.
        if (neighbours.empty())
            continue;
        // The frame itself is left out of the median, so it can't raise its own limit. Neighbours
        // with a median of 10 ms make anything above 25 ms a hitch.
        if (milliseconds[i] > HITCH_FACTOR * Percentile(neighbours, 0.5))
        {
            ++hitches.count;
            // The count goes on after the list of places is full. The time noted includes the
            // hitch itself, so it marks the end of that frame.
            if (hitches.first.size() < HITCHES_PLACED)
                hitches.first.emplace_back(sinceStart, milliseconds[i]);
        }
    }
    return hitches;
}

// The engine and the reference pass are only referred to, not owned, so both must outlive the
// updates.
FrameTimer::FrameTimer(const DerEngine& engine, Clock::time_point processStart, ReferencePass* reference)
    : m_engine(engine), m_processStart(processStart), m_reference(reference)
{
}

void FrameTimer::Update(const GameTime& gameTime)
{
    Clock::time_point now = Clock::now();
    double cpu = PassProfiler::ThreadCpuMilliseconds();
    std::string scene = "(none)";
    auto it = m_engine.UpdateMap().find(ORDER_SCENE);
    if (it != m_engine.UpdateMap().end())
        scene = it->second->GetName();
    // Taken on every update, even on the first one, where they are dropped because there is no
    // earlier frame to file them under.
    std::vector<PassProfiler::Sample> samples = PassProfiler::TakeSamples();

    // Only the latest record is compared, so a scene that comes back after another one gets a
    // second record of its own.
    if (m_scenes.empty() || m_scenes.back().name != scene)
    {
        m_scenes.emplace_back();
        m_scenes.back().name = scene;
        m_scenes.back().firstFrame = now;
    }
    SceneFrames& frames = m_scenes.back();
    const double sceneTime = gameTime.elapsed - m_engine.GetSceneStartTime();
    if (frames.firstSceneTimes.size() < 2)
        frames.firstSceneTimes.push_back(sceneTime);
    frames.lastSceneTime = sceneTime;
    frames.lastFrame = now;

    // The first call has no predecessor to measure from, so it yields the start-up time instead of
    // a frame. Setting the reference clock here puts the first reference run at least one interval
    // later.
    if (!m_started)
    {
        m_started = true;
        m_startUpSeconds = std::chrono::duration<double>(now - m_processStart).count();
        m_lastReference = now;
    }
    else
    {
        // The time since the previous frame belongs to the scene that is current now: a switch
        // frame counts for the new scene, as it is the one that was drawn.
        frames.milliseconds.push_back(std::chrono::duration<double, std::milli>(now - m_last).count());
        frames.cpuMilliseconds.push_back(cpu - m_lastCpu);
        // Samples are summed by name first, so a pass that runs twice in a frame, at 1.5 and 2 ms,
        // adds a single entry of 3.5 ms.
        std::map<std::string, std::pair<double, double>> frame;
        for (const PassProfiler::Sample& sample : samples)
        {
            // Both maps are searched because the scene's own map is filled only after this loop;
            // without the second search a pass sampled twice in its first frame would be listed
            // twice.
            if (frames.passes.find(sample.name) == frames.passes.end() && frame.find(sample.name) == frame.end())
                frames.passOrder.push_back(sample.name);
            frame[sample.name].first += sample.milliseconds;
            frame[sample.name].second += sample.cpuMilliseconds;
        }
        for (const auto& [name, times] : frame)
        {
            frames.passes[name].push_back(times.first);
            frames.passCpu[name].push_back(times.second);
        }

        if (m_reference && std::chrono::duration<double>(now - m_lastReference).count() >= REFERENCE_INTERVAL_SECONDS)
        {
            frames.referenceMilliseconds.push_back(m_reference->Measure());
            m_lastReference = now;
            // The reference's own time is kept out of the next frame's.
            now = Clock::now();
            // The CPU clock is read again for the same reason as the wall clock: both become the
            // starting point of the next interval.
            cpu = PassProfiler::ThreadCpuMilliseconds();
        }
    }
    m_last = now;
    m_lastCpu = cpu;
}

void FrameTimer::ReportScene(const SceneFrames& scene, std::vector<std::string>& lines) const
{
    char line[256];
    double median = Percentile(scene.milliseconds, 0.5);
    double p95 = Percentile(scene.milliseconds, 0.95);
    double reference = Percentile(scene.referenceMilliseconds, 0.5);
    std::snprintf(line, sizeof(line), "scene %-24s frames %6zu  median %8.2f ms  p95 %8.2f ms  cpu median %6.2f ms",
                  scene.name.c_str(), scene.milliseconds.size(), median, p95, Percentile(scene.cpuMilliseconds, 0.5));
    lines.push_back(line);
    const double wallSeconds = std::chrono::duration<double>(scene.lastFrame - scene.firstFrame).count();
    std::snprintf(line, sizeof(line),
                  "  first frames at scene time %.3f s and %.3f s; shown %.2f s (its last frame at scene time %.2f s)",
                  scene.firstSceneTimes.empty() ? 0.0 : scene.firstSceneTimes[0],
                  scene.firstSceneTimes.size() < 2 ? 0.0 : scene.firstSceneTimes[1], wallSeconds, scene.lastSceneTime);
    lines.push_back(line);
    const Hitches hitches = FindHitches(scene.milliseconds);
    std::snprintf(line, sizeof(line),
                  "  switch %.1f ms; after it: longest frame %.1f ms, %d frames over %.1f x the median of their %zu "
                  "neighbours",
                  scene.milliseconds.empty() ? 0.0 : scene.milliseconds.front(), hitches.longest, hitches.count,
                  HITCH_FACTOR, HITCH_NEIGHBOURS);
    lines.push_back(line);
    if (!hitches.first.empty())
    {
        std::string placed = "    at";
        for (const auto& [seconds, ms] : hitches.first)
        {
            std::snprintf(line, sizeof(line), " %.1f s (%.0f ms)", seconds, ms);
            placed += line;
        }
        lines.push_back(placed);
    }
    // This also covers a scene without a single reference run, whose median is 0. The lines below
    // divide by the reference, so the pass table is left out as well.
    if (reference <= 0.0)
        return;
    std::snprintf(line, sizeof(line), "  reference pass %.2f ms (%zu runs): median %.1f, p95 %.1f reference passes",
                  reference, scene.referenceMilliseconds.size(), median / reference, p95 / reference);
    lines.push_back(line);
    if (scene.passes.empty())
        return;
    std::snprintf(line, sizeof(line), "  %-22s %8s %8s %8s %7s %8s", "pass", "frames", "median", "p95", "refs",
                  "cpu");
    lines.push_back(line);
    double sum = 0.0;
    double cpuSum = 0.0;
    for (const std::string& name : scene.passOrder)
    {
        const std::vector<double>& times = scene.passes.at(name);
        double passMedian = Percentile(times, 0.5);
        // A pass that runs in only some frames weighs by its share of them.
        double share = static_cast<double>(times.size()) / static_cast<double>(scene.milliseconds.size());
        sum += passMedian * share;
        double cpuMedian = Percentile(scene.passCpu.at(name), 0.5);
        cpuSum += cpuMedian * share;
        std::snprintf(line, sizeof(line), "  %-22s %8zu %8.2f %8.2f %7.2f %8.2f", name.c_str(), times.size(), passMedian,
                      Percentile(times, 0.95), passMedian / reference, cpuMedian);
        lines.push_back(line);
    }
    // Medians of parts need not add up to the median of the whole, so the remainder can fall below
    // zero and is held at 0, here and for the wall time below.
    double cpuRest = std::max(Percentile(scene.cpuMilliseconds, 0.5) - cpuSum, 0.0);
    std::snprintf(line, sizeof(line), "  %-22s %8s %8.2f %8s %7.2f %8.2f", "rest of the frame", "",
                  std::max(median - sum, 0.0), "", std::max(median - sum, 0.0) / reference, cpuRest);
    lines.push_back(line);
}

std::vector<std::string> FrameTimer::Report() const
{
    std::vector<std::string> lines;
    char line[256];
    std::snprintf(line, sizeof(line), "start-up (process start to first frame): %.3f s", m_startUpSeconds);
    lines.push_back(line);
    for (const SceneFrames& scene : m_scenes)
        ReportScene(scene, lines);
    return lines;
}

} // namespace tav
