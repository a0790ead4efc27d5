// What each draw of a scene's frames is made in: the program, what every sampler of it reads
// (the texture at its unit with its format, size and levels, and the sampling parameters), the
// target's formats and the blending, depth and stencil switches. The driver compiles each
// program for that state, so it must be the draw's alone: the same after a clean context as after
// one whose every unit holds other textures and sampler objects, and that again each time a
// program is made current, so that every draw reads only what was bound for it. And the warm-up frames a
// scene's Start draws (each draw confined to one pixel) must hold every state its frames draw in
// over its whole timeline, or a frame waits for the compiler.
#include "assets/ResourceManager.h"
#include "assets/Shader.h"
#include "demo/ShaderCatalogue.h"
#include "demo/passes/FrameBox.h"
#include "demo/passes/FrameCaches.h"
#include "engine/GlobalRegistry.h"
#include "tests/support/DrawStateRecorder.h"
#include "tests/support/FrameStateReading.h"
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
    // Every draw confined to the corner pixel, as the warm-up draws: the driver compiles for the
    // draw state, not for the pixels a draw covers, and nothing a pass decides depends on what
    // was drawn, so a frame records the same states in it for a fraction of the rasteriser's work.
    const FrameBox box(scene->GetFrameState(), FrameBox::ONE_PIXEL);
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
        // What the frame leaves is what its record says, box and switches.
        EXPECT_TRUE(ReadFrameState() == scene->GetFrameState())
            << GetParam().name << " at scene time " << t << ": the frame left another state than its record";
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
    // Every draw of the warm-up reaches its one pixel at most.
    size_t wide = 0;
    for (const DrawExtent& extent : extents)
        if (!extent.IsInsideOnePixel())
            ++wide;
    EXPECT_EQ(wide, 0u) << GetParam().name << ": " << wide << " of the warm-up's " << extents.size()
                        << " draws were not confined to its one-pixel box";

    std::map<DrawRecord, double> unforeseen;
    const int frames = static_cast<int>(std::ceil(scene->GetDuration() / TIMELINE_STEP));
    {
        const FrameBox box(scene->GetFrameState(), FrameBox::ONE_PIXEL);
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

/// The GL names of every variant the catalogue's programs hold now.
std::set<GLuint> CatalogueVariants()
{
    std::set<GLuint> handles;
    for (const CatalogueShaderProgram& program : CatalogueShaderPrograms())
        if (std::shared_ptr<Shader> shader = ResourceManager::GetInstance().GetShader(program.name))
            for (GLuint handle : shader->GetVariantHandles())
                handles.insert(handle);
    return handles;
}

TEST_P(DrawStateTest, EveryVariantTheSetUpBuildsIsDrawnInAFrame)
{
    SceneBase::SetWarmsUpOnStart(false);
    std::unique_ptr<SceneBase> scene = GetParam().make();
    scene->SeedRandomSources(SEED);
    SceneHarness harness(*scene, 5.0, TIMELINE_STEP);
    const std::set<GLuint> before = CatalogueVariants();
    harness.Begin();
    std::set<GLuint> built;
    for (GLuint handle : CatalogueVariants())
        if (!before.count(handle))
            built.insert(handle);
    EXPECT_EQ(built.size(), scene->GetVariantsBuiltAtSetUp()) << GetParam().name;
    // For the record: what a first run pays for in the switch to the scene.
    RecordProperty("variants_built_at_set_up", static_cast<int>(built.size()));

    // Every frame of the timeline, with the effect switches going through all their combinations
    // frame by frame (as a viewer may set them), each draw in the corner pixel.
    GlobalRegistry& registry = GlobalRegistry::GetInstance();
    std::set<GLuint> drawn;
    {
        const FrameBox box(scene->GetFrameState(), FrameBox::ONE_PIXEL);
        DrawStateRecorder recorder;
        const int frames = static_cast<int>(std::ceil(scene->GetDuration() / TIMELINE_STEP));
        for (int frame = 1; frame <= frames; ++frame)
        {
            registry.m_ssaoEnabled = (frame & 1) == 0;
            registry.m_dofEnabled = (frame & 2) == 0;
            registry.m_normalMappingEnabled = (frame & 4) == 0;
            recorder.Clear();
            harness.Frame(TIMELINE_STEP, true);
            for (const DrawRecord& record : recorder.Records())
                drawn.insert(record.program);
        }
    }
    registry.m_ssaoEnabled = registry.m_dofEnabled = registry.m_normalMappingEnabled = true;
    harness.End();
    std::string undrawn;
    for (GLuint handle : built)
        if (!drawn.count(handle))
            undrawn += " " + std::to_string(handle);
    EXPECT_TRUE(undrawn.empty()) << GetParam().name << ": variants built while the scene was set up that none of its "
                                 << "frames draws with (program names):" << undrawn;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, DrawStateTest,
    ::testing::ValuesIn(SceneTimelines()),
    [](const ::testing::TestParamInfo<Timeline>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tav
