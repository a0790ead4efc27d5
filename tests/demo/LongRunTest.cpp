// Scenes drawn frame after frame from their start, once as the demo draws them and once with
// every kept drawing and skip of the passes switched off (FrameCaches): the pictures must be
// equal to the byte, frame for frame. The kept captures, kept statics layers and skips come into
// play only when many frames are drawn in a row, and switch on and off at the times listed.
#include "demo/HelloCreditsScene.h"
#include "demo/HelloTavScene.h"
#include "demo/HelloWorldScene.h"
#include "demo/passes/FrameCaches.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tav
{
namespace
{

constexpr uint32_t SEED = 4711;
/// Five frames a second: every kept drawing still sees its inputs change and come to rest, and
/// goes on and off with its time window, from one drawing to the next, at a sixth of the frame
/// loop's cost.
constexpr double STEP = 0.2;

struct LongRun
{
    const char* name;
    std::function<std::unique_ptr<SceneBase>()> make;
    /// Scene times (multiples of STEP) whose frames are kept whole for the failure pictures;
    /// the run ends with the last. Every frame before is compared by its checksum.
    std::vector<double> checkpoints;
};

std::ostream& operator<<(std::ostream& out, const LongRun& run)
{
    return out << run.name;
}

int FrameOf(double sceneTime)
{
    return static_cast<int>(std::lround(sceneTime / STEP));
}

/// What one run drew: the checksum of every frame, and the checkpoints' pictures.
struct Drawn
{
    std::vector<uint64_t> checksums;
    std::vector<std::vector<uint8_t>> checkpoints;
};

/// Plays the scene from its start to its last checkpoint on steps of STEP, every frame drawn as
/// the frame loop draws it (a frame can read what the last one drew: the lit cube capture reads
/// the shadow maps drawn after it, the muzzle flash times itself as it is drawn).
Drawn Play(const LongRun& run, bool cachesOn)
{
    FrameCaches::SetOffForTests(!cachesOn);
    Drawn drawn;
    std::unique_ptr<SceneBase> scene = run.make();
    scene->SeedRandomSources(SEED);
    SceneHarness harness(*scene, 5.0, STEP);
    harness.Begin();
    const int last = FrameOf(run.checkpoints.back());
    size_t next = 0;
    for (int frame = 1; frame <= last; ++frame)
    {
        const bool checkpoint = next < run.checkpoints.size() && frame == FrameOf(run.checkpoints[next]);
        harness.Frame(STEP, true);
        std::vector<uint8_t> rgb = harness.ReadFrame();
        drawn.checksums.push_back(Checksum(rgb));
        if (checkpoint)
        {
            drawn.checkpoints.push_back(std::move(rgb));
            ++next;
        }
    }
    harness.End();
    FrameCaches::SetOffForTests(false);
    return drawn;
}

/// How many bytes differ and by how much at most.
std::string Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    size_t bytes = 0;
    int largest = 0;
    size_t first = a.size();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    {
        const int d = std::abs(int(a[i]) - int(b[i]));
        if (d == 0)
            continue;
        bytes += 1;
        largest = std::max(largest, d);
        first = std::min(first, i);
    }
    if (bytes == 0)
        return "equal";
    const size_t pixel = first / 3;
    return std::to_string(bytes) + " bytes differ, by up to " + std::to_string(largest) + " levels; first at x " +
           std::to_string(pixel % SceneHarness::WIDTH) + ", y " + std::to_string(pixel / SceneHarness::WIDTH) +
           " from the bottom";
}

class LongRunTest : public SceneTest, public ::testing::WithParamInterface<LongRun>
{
};

TEST_P(LongRunTest, EveryFrameEqualsTheFrameDrawnWithoutKeptDrawings)
{
    const LongRun& run = GetParam();
    const Drawn kept = Play(run, true);
    const Drawn whole = Play(run, false);
    ASSERT_EQ(kept.checksums.size(), whole.checksums.size());
    ASSERT_EQ(kept.checkpoints.size(), run.checkpoints.size());
    ASSERT_EQ(whole.checkpoints.size(), run.checkpoints.size());

    // Every frame by its checksum (the first that differs names its time); the checkpoints'
    // pictures are kept to look at.
    std::vector<double> differing;
    for (size_t i = 0; i < kept.checksums.size(); ++i)
        if (kept.checksums[i] != whole.checksums[i])
            differing.push_back(static_cast<double>(i + 1) * STEP);
    EXPECT_TRUE(differing.empty()) << run.name << ": " << differing.size() << " of " << kept.checksums.size()
                                   << " frames differ, the first at " << (differing.empty() ? 0.0 : differing[0])
                                   << " s, the last at " << (differing.empty() ? 0.0 : differing.back()) << " s";
    std::string folder;
    for (size_t i = 0; i < run.checkpoints.size(); ++i)
    {
        const std::string difference = Difference(kept.checkpoints[i], whole.checkpoints[i]);
        if (difference == "equal")
            continue;
        if (folder.empty())
            folder = MakeTempDir("long-run");
        const std::string stem = folder + "/" + run.name + "-" + std::to_string(FrameOf(run.checkpoints[i]));
        SceneHarness::WritePng(kept.checkpoints[i], stem + "-kept.png");
        SceneHarness::WritePng(whole.checkpoints[i], stem + "-whole.png");
        ADD_FAILURE() << run.name << " at " << run.checkpoints[i] << " s: " << difference << " (pictures in " << folder
                      << ")";
    }
    SceneHarness::DumpIfAsked(kept.checkpoints.back(), std::string("long-run-") + run.name);
}

// The times where kept drawings switch on or off, or what they show changes; each run ends once
// its captures have come to rest for good (what follows changes no kept drawing, and would double
// the test's cost).
const LongRun RUNS[] = {
    // The jar, the only reader of the cube capture, out of view until about 10 s and from 33 to
    // 44 s; the figure in the capture and the shadows from 33 to 56 s, the gun from 39.5 to 61 s.
    {"HelloTavScene",
     [] { return std::make_unique<HelloTavScene>(); },
     {5.0, 9.6, 10.6, 20.0, 33.6, 39.0, 40.0, 44.6, 50.0, 56.6, 61.6}},
    // The cube map's ambient light and the sun fade in up to 24 s, then all of it rests.
    {"HelloCreditsScene", [] { return std::make_unique<HelloCreditsScene>(); }, {1.0, 12.0, 23.8, 24.6, 30.0}},
    // The shadow statics kept while the drone moves over the set, as far as the times where
    // their copy once came one depth unit off (12 and 24 s).
    {"HelloWorldScene", [] { return std::make_unique<HelloWorldScene>(); }, {6.0, 12.0, 18.0, 24.0}},
};

INSTANTIATE_TEST_SUITE_P(Scenes, LongRunTest, ::testing::ValuesIn(RUNS),
                         [](const ::testing::TestParamInfo<LongRun>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tav
