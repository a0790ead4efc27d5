// Animation clips of imported models: seconds after import, rates, clamping, duplicates and
// the shared evaluator (no GL).
#include "assets/Model.h"
#include "assets/SkeletalAnimator.h"
#include "engine/FourCC.h"
#include "engine/LogCapture.h"
#include "tests/assets/ModelFixtures.h"
#include "tests/support/TestPaths.h"

#include <assimp/scene.h>
#include <gtest/gtest.h>

namespace tav
{
namespace
{

using fixtures::WriteFixture;

// The expected log lines print an id as its four characters, so these letters are part of what the
// tests compare.
constexpr AnimationClipId WALK = MakeFourCC("walk");
constexpr AnimationClipId RUN = MakeFourCC("run");

// A skinned COLLADA triangle whose animation moves bone2 from x 1 to x 3 in 2 seconds.
void ImportTwoSecondClip(Model& model)
{
    const std::string path =
        WriteFixture(MakeTempDir("models_clips"), "skin.dae", fixtures::SkinnedCollada(2, 1, true));
    // A fatal assertion needs a void function, hence the model passed by reference. Its failure
    // ends this helper, not the calling test.
    ASSERT_TRUE(model.ImportFromFile(path, MOLF_triangulate | MOLF_limitBoneWeights));
}

TEST(AnimationClip, ColladaAnimationIsInSecondsAfterImport)
{
    Model model;
    ImportTwoSecondClip(model);
    const aiAnimation* animation = model.GetScene()->mAnimations[0];
    // A duration of 2 at one tick per second means that ticks and seconds are the same from here
    // on.
    EXPECT_DOUBLE_EQ(animation->mDuration, 2.0);
    EXPECT_DOUBLE_EQ(animation->mTicksPerSecond, 1.0);
    ASSERT_EQ(animation->mChannels[0]->mNumPositionKeys, 2u);
    EXPECT_DOUBLE_EQ(animation->mChannels[0]->mPositionKeys[1].mTime, 2.0);

    // Capturing starts after the import, so the exact comparison below sees just the lines of
    // AddAnimationClip.
    LogCapture log;
    // The default rate of 24 must have no effect, since the imported animation already carries a
    // rate of 1.
    ASSERT_TRUE(model.AddAnimationClip(WALK, 24.0));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "INFO:    Adding animation clip 'walk': idx[0], ticksPerSec[1.000000], start[0.000000], "
                               "endTicks[2.000000], durationTicks[2.000000]"}));
    const AnimationClip* clip = model.FindAnimationClip(WALK);
    ASSERT_NE(clip, nullptr);
    EXPECT_DOUBLE_EQ((clip->m_end - clip->m_start) / clip->m_ticksPerSecond, 2.0);

    // One second into the clip is half-way along the keys.
    ASSERT_NE(clip->m_evaluator, nullptr);
    // Time 1 at rate 1 is tick 1, midway between the keys at 0 and 2, so x is 1 + 0.5 * (3 - 1) =
    // 2. The a4 element read below is the x translation of Assimp's matrix.
    clip->m_evaluator->Evaluate(1.0, clip->m_ticksPerSecond);
    const aiNode* bone2 = model.GetScene()->mRootNode->FindNode("bone2");
    EXPECT_NEAR(clip->m_evaluator->FindGlobalTransform(bone2).a4, 2.0f, 1e-5f);
}

// Covers the order in which a rate is chosen: the file's own, then the caller's default, then the
// built-in 20.
TEST(AnimationClip, RateComesFromTheFileOrTheFallbacks)
{
    const struct
    {
        int fileRate;
        double defaultRate;
        double expectedRate;
        // Compared with the clip's end, in the clip's own ticks. Without a file rate the 30 ticks
        // stay as they are; with 25 they become 30 / 25 = 1.2 seconds at rate 1.
        double expectedDuration;
        std::vector<std::string> rateLines;
    } cases[] = {
        {0,
         24.0,
         24.0,
         30.0,
         {"WARNING: Ticks per second of animation at index 0 seem to be too small: [0.000000] (Animation clip 'walk')",
          "INFO:    Ticks per second set to defaultTicksPerSecond. ticksPerSec[24.000000]"}},
        {0,
         0.0,
         20.0,
         30.0,
         {"WARNING: Ticks per second of animation at index 0 seem to be too small: [0.000000] (Animation clip 'walk')",
          "INFO:    Ticks per second set to DEFAULT_ANIMATION_TICKS_PER_SECOND. ticksPerSec[20.000000]"}},
        // A file rate wins over the default; the import has turned its ticks into seconds.
        {25, 24.0, 1.0, 1.2, {}},
    };
    const std::string dir = MakeTempDir("models_clips");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.fileRate);
        // The first two rows share file rate 0, so the default is needed to tell which one failed.
        SCOPED_TRACE(c.defaultRate);
        Model model;
        ASSERT_TRUE(model.ImportFromFile(WriteFixture(dir, "anim.x", fixtures::AnimatedX(c.fileRate)), 0));
        LogCapture log;
        ASSERT_TRUE(model.AddAnimationClip(WALK, c.defaultRate));
        const AnimationClip* clip = model.FindAnimationClip(WALK);
        ASSERT_NE(clip, nullptr);
        EXPECT_DOUBLE_EQ(clip->m_ticksPerSecond, c.expectedRate);
        // A tolerance is used because 1.2 has no exact binary form.
        EXPECT_NEAR(clip->m_end, c.expectedDuration, 1e-9);
        std::vector<std::string> lines = log.Lines();
        // Stops the test here, as back and pop_back on an empty vector are undefined.
        ASSERT_FALSE(lines.empty());
        // A result of 0 from rfind with position 0 means the line starts with this text; the
        // numbers after it are left unchecked.
        EXPECT_EQ(lines.back().rfind("INFO:    Adding animation clip 'walk'", 0), 0u);
        lines.pop_back();
        // With the closing line removed, what remains must be exactly the rate messages, and none
        // at all when the file gives a rate.
        EXPECT_EQ(lines, c.rateLines);
    }
}

TEST(AnimationClip, EndPastTheDurationIsClamped)
{
    Model model;
    ImportTwoSecondClip(model);
    LogCapture log;
    // The requested end of 3 lies past the duration of 2. It is cut to 2 with a warning and the
    // start stays at 0.5, so the clip is still added and lasts 1.5 seconds.
    ASSERT_TRUE(model.AddAnimationClip(WALK, 0, 0.5, 3.0, 24.0));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "WARNING: The end-time specified [3.000000] has been clamped to [2.000000] for "
                               "animation 'walk'",
                               "INFO:    Adding animation clip 'walk': idx[0], ticksPerSec[1.000000], start[0.500000], "
                               "endTicks[2.000000], durationTicks[2.000000]"}));
    EXPECT_DOUBLE_EQ(model.FindAnimationClip(WALK)->m_end, 2.0);
    EXPECT_DOUBLE_EQ(model.FindAnimationClip(WALK)->m_start, 0.5);

    log.Clear();
    // The boundary case: an end equal to the duration is accepted without a warning.
    ASSERT_TRUE(model.AddAnimationClip(RUN, 0, 0.0, 2.0, 24.0));
    EXPECT_EQ(log.Count(LOG_WARNING), 0u);
}

TEST(AnimationClip, DuplicateIdKeepsTheFirstAndClipsShareTheEvaluator)
{
    Model model;
    ImportTwoSecondClip(model);
    ASSERT_TRUE(model.AddAnimationClip(RUN, 0, 0.0, 1.0, 24.0));
    LogCapture log;
    // Adding a known id again reports success but changes nothing: the end stays 1, not 2, and the
    // list keeps one entry. The single info line counted is from this second call, as capturing
    // began after the first.
    EXPECT_TRUE(model.AddAnimationClip(RUN, 0, 0.5, 2.0, 24.0));
    EXPECT_EQ(log.Count(LOG_INFO), 1u);
    EXPECT_DOUBLE_EQ(model.FindAnimationClip(RUN)->m_end, 1.0);
    EXPECT_EQ(model.GetAnimationClips().size(), 1u);

    ASSERT_TRUE(model.AddAnimationClip(WALK, 0, 1.0, 2.0, 24.0));
    // Both clips use animation 0, and the evaluator belongs to the animation, not to the clip.
    // Asking for index 0 again, as the next line does, hands back the same one.
    EXPECT_EQ(model.FindAnimationClip(WALK)->m_evaluator, model.FindAnimationClip(RUN)->m_evaluator);
    EXPECT_EQ(model.FindAnimationClip(WALK)->m_evaluator, model.CreateAnimationEvaluator(0));
    EXPECT_EQ(model.FindAnimationClip(MakeFourCC("nooo")), nullptr);
}

TEST(AnimationClip, RefusedWithoutAnimationsOrWithABadIndex)
{
    const std::string dir = MakeTempDir("models_clips");
    Model still;
    ASSERT_TRUE(still.ImportFromFile(WriteFixture(dir, "still.obj", fixtures::TwoObjectObj(true)), 0));
    LogCapture log;
    // Both overloads are tried on a model without animations. Each refuses with the same warning,
    // hence the two equal lines expected, and no clip is stored.
    EXPECT_FALSE(still.AddAnimationClip(WALK, 24.0));
    EXPECT_FALSE(still.AddAnimationClip(WALK, 0, 0.0, 1.0, 24.0));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>(
                               2, "WARNING: The scene has no animations. Animation clip 'walk' will not be added.")));
    EXPECT_TRUE(still.GetAnimationClips().empty());
    EXPECT_EQ(still.CreateAnimationEvaluator(0), nullptr);

    Model model;
    ImportTwoSecondClip(model);
    // The capture has been running since before this import, so earlier lines are dropped to leave
    // the refusal alone.
    log.Clear();
    // Unlike an end time that is too late, an index out of range is not clamped: the call fails
    // with an error and adds no clip.
    EXPECT_FALSE(model.AddAnimationClip(WALK, 3, 0.0, 1.0, 24.0));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "ERROR:   Invalid animation index [3]. Animation clip 'walk' will note be added."}));
    EXPECT_TRUE(model.GetAnimationClips().empty());
}

} // namespace
} // namespace tav
