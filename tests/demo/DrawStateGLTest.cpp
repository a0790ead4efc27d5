// What each draw of a scene's frames is made in: the program, what every sampler of it reads
// (the texture at its unit with its format, size and levels, and the sampling parameters), the
// target's formats and the blending, depth and stencil switches. The driver compiles each
// program for that state, so it must be the draw's alone: the same after a clean context as after
// one whose every unit holds other textures and sampler objects, and that again each time a
// program is made current, so that every draw reads only what was bound for it. And the warm-up frames a
// scene's Start draws (each draw confined to one pixel) must hold every state its frames draw in
// over its whole timeline, or a frame waits for the compiler.
#include "demo/passes/FrameCaches.h"
#include "tests/support/DrawStateRecorder.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/SceneTimelines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tav
{
namespace
{

constexpr uint32_t SEED = 11;

/// Where two recordings of one frame part: the first draw that differs, and every sampler (by
/// program and name) that reads otherwise in any draw; empty when they agree.
std::string Differences(const std::vector<DrawRecord>& clean, const std::vector<DrawRecord>& dirty)
{
    std::ostringstream out;
    if (clean.size() != dirty.size())
        out << clean.size() << " draws after a clean context, " << dirty.size() << " after a dirty one; ";
    std::set<std::string> samplers;
    bool first = true;
    for (size_t i = 0; i < std::min(clean.size(), dirty.size()); ++i)
    {
        if (clean[i] == dirty[i])
            continue;
        if (first)
            out << "draw " << i << " after a clean context:\n  " << clean[i] << "\nafter a dirty one:\n  " << dirty[i];
        first = false;
        if (clean[i].samplers.size() != dirty[i].samplers.size())
            continue;
        for (size_t k = 0; k < clean[i].samplers.size(); ++k)
            if (!(clean[i].samplers[k] == dirty[i].samplers[k]))
                samplers.insert("program " + std::to_string(clean[i].program) + " " + clean[i].samplers[k].name);
    }
    if (!samplers.empty())
    {
        out << "\nsamplers that read otherwise:";
        for (const std::string& sampler : samplers)
            out << " [" << sampler << "]";
    }
    return out.str();
}

/// Confines every draw made while it lives to the target's corner pixel, as the warm-up does. The
/// driver compiles for the draw state, not for the pixels a draw covers, and nothing a pass decides
/// depends on what was drawn, so a frame records the same states in it for a fraction of the
/// rasteriser's work.
class OnePixelBox
{
public:
    OnePixelBox()
    {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
    }
    ~OnePixelBox() { glDisable(GL_SCISSOR_TEST); }
    OnePixelBox(const OnePixelBox&) = delete;
    OnePixelBox& operator=(const OnePixelBox&) = delete;
};

class DrawStateTest : public SceneTest, public ::testing::WithParamInterface<Timeline>
{
protected:
    void TearDown() override
    {
        FrameCaches::SetOffForTests(false);
        CleanTextureUnits();
        SceneTest::TearDown();
    }
};

/// Every 2.5 s: each pass's time windows are longer than that, so every pass runs in some frame.
constexpr double CONTEXT_STEP = 2.5;

TEST_P(DrawStateTest, EveryDrawReadsTheSameWhateverTheContextHeld)
{
    // Each frame drawn twice: every pass draws all it draws in both, none keeps a capture.
    FrameCaches::SetOffForTests(true);
    std::unique_ptr<SceneBase> scene = GetParam().make();
    scene->SeedRandomSources(SEED);
    SceneHarness harness(*scene, 5.0, 0.1);
    harness.Begin();
    size_t draws = 0;
    const OnePixelBox box;
    for (double t = 0.5; t < scene->GetDuration(); t += CONTEXT_STEP)
    {
        harness.AdvanceTo(t);
        CleanTextureUnits();
        std::vector<DrawRecord> clean;
        {
            DrawStateRecorder recorder(DrawStateRecorder::UnitsOnProgramUse::Cleaned);
            harness.Draw();
            clean = recorder.Records();
        }
        DirtyTextureUnits();
        std::vector<DrawRecord> dirty;
        {
            DrawStateRecorder recorder(DrawStateRecorder::UnitsOnProgramUse::Dirtied);
            harness.Draw();
            dirty = recorder.Records();
        }
        draws += clean.size();
        const std::string difference = Differences(clean, dirty);
        EXPECT_TRUE(difference.empty()) << GetParam().name << " at scene time " << t << ": " << difference;
    }
    harness.End();
    EXPECT_GT(draws, 0u);
}

/// Five frames a second, as the frame loop's slowest: every light list lasts longer, and the
/// flash light is lit in the frame its timer restarts.
constexpr double TIMELINE_STEP = 0.2;

TEST_P(DrawStateTest, TheWarmUpHoldsEveryStateOfTheTimeline)
{
    SceneBase::SetWarmsUpOnStart(true);
    std::unique_ptr<SceneBase> scene = GetParam().make();
    scene->SeedRandomSources(SEED);
    SceneHarness harness(*scene, 5.0, TIMELINE_STEP);
    std::set<DrawRecord> warmUp;
    std::vector<DrawExtent> extents;
    {
        DrawStateRecorder recorder;
        harness.Begin();
        warmUp = recorder.Distinct();
        extents = recorder.Extents();
    }
    ASSERT_FALSE(warmUp.empty()) << GetParam().name << ": the warm-up drew nothing";
    // Every draw of the warm-up reaches its one pixel only.
    size_t wide = 0;
    for (const DrawExtent& extent : extents)
        if (!extent.IsOnePixel())
            ++wide;
    EXPECT_EQ(wide, 0u) << GetParam().name << ": " << wide << " of the warm-up's " << extents.size()
                        << " draws were not confined to its one-pixel box";

    std::map<DrawRecord, double> unforeseen;
    const int frames = static_cast<int>(std::ceil(scene->GetDuration() / TIMELINE_STEP));
    {
        const OnePixelBox box;
        DrawStateRecorder recorder;
        for (int frame = 1; frame <= frames; ++frame)
        {
            recorder.Clear();
            harness.Frame(TIMELINE_STEP, true);
            for (const DrawRecord& record : recorder.Records())
                if (!warmUp.count(record) && !unforeseen.count(record))
                    unforeseen[record] = harness.SceneTime();
        }
    }
    harness.End();
    std::ostringstream list;
    for (const auto& [record, t] : unforeseen)
        list << "\nfirst at scene time " << t << " s:\n  " << record;
    EXPECT_TRUE(unforeseen.empty()) << GetParam().name << ": " << unforeseen.size()
                                    << " draw states of its frames that the warm-up did not draw in:" << list.str();
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, DrawStateTest,
    ::testing::ValuesIn(SceneTimelines()),
    [](const ::testing::TestParamInfo<Timeline>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tav
