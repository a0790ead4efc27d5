// Each scene played on the harness over its whole timeline, every frame drawn, with the effect
// switches going through all their combinations frame by frame: no program and no variant is
// built once the scene is set up. A frame that builds one waits for the driver's compiler (on a
// first run, seconds); the scene's set-up builds ahead what its frames will draw with. And the
// warm-up frames its Start draws leave every frame after them as it is without them, to the byte.
#include "assets/ResourceManager.h"
#include "assets/Shader.h"
#include "demo/ShaderCatalogue.h"
#include "engine/GlobalRegistry.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/SceneTimelines.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tav
{
namespace
{

constexpr uint32_t SEED = 7;
/// Five frames a second: every light list of a scene lasts longer than that, and the flash light
/// is lit in the frame in which its timer restarts.
constexpr double STEP = 0.2;

/// How many variants each program of the catalogue holds.
std::map<std::string, size_t> VariantCounts()
{
    std::map<std::string, size_t> counts;
    for (const CatalogueShaderProgram& program : CatalogueShaderPrograms())
        if (std::shared_ptr<Shader> shader = ResourceManager::GetInstance().GetShader(program.name))
            counts[program.name] = shader->GetVariantCount();
    return counts;
}

/// The programs that hold more variants now than in before, with how many more.
std::string Grown(const std::map<std::string, size_t>& before)
{
    std::string grown;
    for (const auto& [name, count] : VariantCounts())
    {
        auto was = before.find(name);
        const size_t old = was == before.end() ? 0 : was->second;
        if (count > old)
            grown += " \"" + name + "\" +" + std::to_string(count - old);
    }
    return grown.empty() ? " (none of the catalogue's programs holds more variants)" : grown;
}

class VariantsAheadTest : public SceneTest, public ::testing::WithParamInterface<Timeline>
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        SceneBase::SetWarmsUpOnStart(true);
    }
    void TearDown() override
    {
        GlobalRegistry& registry = GlobalRegistry::GetInstance();
        registry.m_ssaoEnabled = registry.m_dofEnabled = registry.m_normalMappingEnabled = true;
        SceneTest::TearDown();
    }
};

TEST_P(VariantsAheadTest, NoProgramIsBuiltAfterTheSceneIsSetUp)
{
    std::unique_ptr<SceneBase> scene = GetParam().make();
    scene->SeedRandomSources(SEED);
    SceneHarness harness(*scene, 5.0, STEP);
    const uint64_t beforeSetUp = Shader::GetBuildCount();
    harness.Begin();
    const uint64_t setUp = Shader::GetBuildCount();
    const std::map<std::string, size_t> variants = VariantCounts();

    GlobalRegistry& registry = GlobalRegistry::GetInstance();
    const int frames = static_cast<int>(std::ceil(scene->GetDuration() / STEP));
    int firstBuilding = -1;
    for (int frame = 1; frame <= frames; ++frame)
    {
        // SSAO, depth of field and normal mapping in each of their eight combinations in turn.
        registry.m_ssaoEnabled = (frame & 1) == 0;
        registry.m_dofEnabled = (frame & 2) == 0;
        registry.m_normalMappingEnabled = (frame & 4) == 0;
        const uint64_t before = Shader::GetBuildCount();
        harness.Frame(STEP, true);
        if (firstBuilding < 0 && Shader::GetBuildCount() != before)
            firstBuilding = frame;
    }
    harness.End();

    EXPECT_EQ(Shader::GetBuildCount(), setUp)
        << GetParam().name << ": " << Shader::GetBuildCount() - setUp << " programs or variants built in its frames, "
        << "the first at scene time " << firstBuilding * STEP << " s (frame " << firstBuilding
        << "); grown:" << Grown(variants);
    // What the set-up built, for the record (a first run pays for it in the switch to the scene).
    RecordProperty("built_while_set_up", static_cast<int>(setUp - beforeSetUp));
}

/// One second apart: what the frames keep from one to the next is still used (captures, kept
/// statics, the muzzle flash's and the splatters' timing), at a fifth of the cost of STEP.
constexpr double EQUALITY_STEP = 1.0;

/// What one run drew: each frame's checksum, and the first frame whole (the one that follows the
/// warm-up directly) for the failure pictures.
struct Played
{
    std::vector<uint64_t> checksums;
    std::vector<uint8_t> first;
};

Played PlayWhole(const Timeline& timeline, bool warmsUp)
{
    SceneBase::SetWarmsUpOnStart(warmsUp);
    std::unique_ptr<SceneBase> scene = timeline.make();
    scene->SeedRandomSources(SEED);
    SceneHarness harness(*scene, 5.0, EQUALITY_STEP);
    harness.Begin();
    Played played;
    const int frames = static_cast<int>(std::ceil(scene->GetDuration() / EQUALITY_STEP));
    for (int frame = 1; frame <= frames; ++frame)
    {
        harness.Frame(EQUALITY_STEP, true);
        std::vector<uint8_t> rgb = harness.ReadFrame();
        played.checksums.push_back(Checksum(rgb));
        if (frame == 1)
            played.first = std::move(rgb);
    }
    harness.End();
    return played;
}

TEST_P(VariantsAheadTest, TheWarmUpLeavesEveryFrameAsItWas)
{
    const Played warmed = PlayWhole(GetParam(), true);
    const Played cold = PlayWhole(GetParam(), false);
    ASSERT_EQ(warmed.checksums.size(), cold.checksums.size());
    std::string differing;
    for (size_t i = 0; i < warmed.checksums.size(); ++i)
        if (warmed.checksums[i] != cold.checksums[i])
            differing += " " + std::to_string(static_cast<double>(i + 1) * EQUALITY_STEP);
    std::string pictures;
    if (warmed.first != cold.first)
    {
        const std::filesystem::path folder = std::filesystem::path(BinaryDir()) / "warm-up-failures";
        std::filesystem::create_directories(folder);
        const std::string stem = (folder / GetParam().name).string();
        SceneHarness::WritePng(warmed.first, stem + "-warmed.png");
        SceneHarness::WritePng(cold.first, stem + "-not-warmed.png");
        pictures = "; the first frame with and without it: " + stem + "-{warmed,not-warmed}.png";
    }
    EXPECT_TRUE(differing.empty()) << GetParam().name << ": frames that differ after the warm-up, at scene times"
                                   << differing << pictures;
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, VariantsAheadTest,
    ::testing::ValuesIn(SceneTimelines()),
    [](const ::testing::TestParamInfo<Timeline>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tav
