#include "tests/support/GoldenFrames.h"

#include "demo/SceneBase.h"
#include "engine/GlobalRegistry.h"
#include "engine/LogCapture.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace tav
{

// The limits, calibrated on the 320 x 180 frames of the five tables (README, "Golden frames"):
// - two runs of one build give the same bytes (every difference 0);
// - the project's own approximate changes pass: dust sprites drawn as one triangle instead of a
//   quad move no reduced pixel by more than 1 level; depth of field with 8 instead of 12 taps
//   gives a mean of at most 0.72 levels, at most 5 pixels (0.009 %) more than 32 levels off and
//   no channel more than 41 off;
// - planted faults fail: the muzzle flash starting a second late (0.72 % of the pixels over 32
//   levels at 44.1 s), a drone motion without its easing (0.40 %), a door motion without its
//   easing (0.57 %), the logo without its fade (0.23 %, mean 3.1), a light ten times too
//   bright (mean 2.8-4.1 over the whole picture), the credits text left out (0.07-1.8 %).
// The share of pixels over 32 levels catches a small, strong change (a flash, a title, a logo);
// the mean catches a weak change over the whole picture (an ambient level, a fade). Both limits
// sit 2 (mean) and 5 (share) times above the largest the depth-of-field change gives.

GoldenFrames::GoldenFrames(std::string sceneName) : m_sceneName(std::move(sceneName))
{
    const char* write = std::getenv("TAV_GOLDEN_WRITE");
    m_writing = write && std::strcmp(write, "1") == 0;
}

std::string GoldenFrames::FileName(double time)
{
    char name[32];
    std::snprintf(name, sizeof(name), "%06.2f.png", time);
    return name;
}

std::string GoldenFrames::ReferenceDir() const
{
    return SourceDir() + "/tests/golden/" + m_sceneName;
}

std::string GoldenFrames::FailureDir() const
{
    return BinaryDir() + "/golden-failures/" + m_sceneName;
}

void GoldenFrames::Play(SceneBase& scene, const std::vector<GoldenCheckpoint>& checkpoints)
{
    std::filesystem::remove_all(FailureDir());
    if (m_writing)
        std::filesystem::create_directories(ReferenceDir());

    GlobalRegistry& registry = GlobalRegistry::GetInstance();
    registry.m_ssaoEnabled = true;
    registry.m_dofEnabled = true;
    registry.m_normalMappingEnabled = true;

    LogCapture log;
    scene.SeedRandomSources(SEED);
    SceneHarness harness(scene);
    harness.Begin();
    double last = -1.0;
    for (const GoldenCheckpoint& checkpoint : checkpoints)
    {
        ASSERT_GT(checkpoint.time, last) << "checkpoints in increasing time";
        last = checkpoint.time;
        harness.DrawFramesUpTo(checkpoint.time, FRAMES_BEFORE);
        Check(checkpoint, harness.ReadPicture());
    }
    harness.End();
    EXPECT_EQ(log.Count(LOG_ERROR), 0u) << log.Text();
    EXPECT_EQ(log.Count(LOG_WARNING), 0u) << log.Text();
}

void GoldenFrames::Check(const GoldenCheckpoint& checkpoint, const ScenePicture& frame)
{
    const ScenePicture picture = frame.Reduced(REDUCTION);
    const std::string name = FileName(checkpoint.time);
    const std::string referencePath = ReferenceDir() + "/" + name;
    const ScenePicture reference = ScenePicture::LoadPng(referencePath);
    const PictureDifference difference = PictureDifference::Of(reference, picture, LEVEL);

    if (m_writing)
    {
        if (reference.Empty())
            std::printf("golden: new      %s/%s  (%s)\n", m_sceneName.c_str(), name.c_str(), checkpoint.why);
        else if (difference.maximum > 0)
            std::printf("golden: changed  %s/%s  mean %.3f, %.3f %% over %d levels, max %d%s  (%s)\n",
                        m_sceneName.c_str(), name.c_str(), difference.mean, difference.sharePercent, LEVEL,
                        difference.maximum,
                        difference.sharePercent > MAX_SHARE_PERCENT || difference.mean > MAX_MEAN ? "  OVER" : "",
                        checkpoint.why);
        if (reference.Empty() || difference.maximum > 0)
        {
            EXPECT_TRUE(picture.WritePng(referencePath)) << referencePath;
        }
        return;
    }

    ASSERT_FALSE(reference.Empty()) << "no reference " << referencePath << " (scripts/golden writes the references)";
    const bool within = difference.sharePercent <= MAX_SHARE_PERCENT && difference.mean <= MAX_MEAN;
    if (within)
        return;
    std::filesystem::create_directories(FailureDir());
    const std::string sidePath = FailureDir() + "/" + name;
    ScenePicture::SideBySide(reference, picture).WritePng(sidePath);
    char figures[256];
    std::snprintf(figures, sizeof(figures),
                  "mean difference %.3f (limit %.1f), %.3f %% of the pixels more than %d levels off (limit %.2f %%), "
                  "largest %d",
                  difference.mean, MAX_MEAN, difference.sharePercent, LEVEL, MAX_SHARE_PERCENT, difference.maximum);
    ADD_FAILURE() << m_sceneName << " at " << checkpoint.time << " s (" << checkpoint.why << "): " << figures
                  << "\n  reference | new | difference x8: " << sidePath;
}

} // namespace tav
