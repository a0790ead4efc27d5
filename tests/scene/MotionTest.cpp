/*
 * Drives the scene's motion classes with hand-made frame times and checks what they do to a
 * GameObject's position or rotation. A test builds a GameTime with At, hands it to Update and
 * compares the target afterwards, so no real clock is involved. One motion object usually lives
 * through several Update calls, because much of what is tested is carried between frames: a
 * finished state, a position history, a saved start position or a running sum. Reordering the
 * calls inside a test therefore changes what it proves.
 */
#include "scene/AlignUpVectorTowards.h"
#include "scene/CubicBezierMotion.h"
#include "scene/EllipticalXZMotion.h"
#include "scene/GameObject.h"
#include "scene/LookAlongMoveDirectionMotion.h"
#include "scene/LookAtMotion.h"
#include "scene/QuadraticBezierMotion.h"
#include "scene/SinusYMotion.h"
#include "scene/StraightMotion.h"
#include "scene/TimedLookAtMotion.h"
#include "scene/UserDefinedMotion.h"
#include "scene/WildShakeMotion.h"

#include "tests/scene/SceneTestUtils.h"

#include <glm/gtc/matrix_transform.hpp>

#include <memory>
#include <vector>

namespace tav
{
namespace
{

using test::MatNear;
using test::VecNear;

// Sets all three clock values to the same time, so elapsed minus previousElapsed is 0 and does not
// equal delta. A test whose result depends on the frame length has to pass delta itself.
GameTime At(double elapsed, double delta = 1.0 / 60.0)
{
    GameTime t;
    t.elapsed = elapsed;
    t.previousElapsed = elapsed;
    t.now = elapsed;
    t.delta = delta;
    return t;
}

// A point that lies on none of the paths tested with it, so a target still standing here has not
// been touched.
const glm::vec3 PARKED(-1.0f, -1.0f, -1.0f);

// One motion object runs through all rows, so their times have to keep ascending. Both window ends
// count as Running, and the state is asked before Update, so it must follow from the time given.
// Row 3.5 is (3.5 - 2) / (4 - 2) = 0.75 of the way, hence x 7.5.
TEST(StraightMotion, WindowTable)
{
    struct Row
    {
        double elapsed;
        MotionState state;
        glm::vec3 position;
    };
    // From (0,0,0) to (10,0,0) between 2 and 4 seconds, one frame per row in this order.
    const Row rows[] = {
        {1.0, MotionState_Waiting, PARKED},
        {1.999, MotionState_Waiting, PARKED},
        {2.0, MotionState_Running, {0.0f, 0.0f, 0.0f}},
        {3.0, MotionState_Running, {5.0f, 0.0f, 0.0f}},
        {3.5, MotionState_Running, {7.5f, 0.0f, 0.0f}},
        {4.0, MotionState_Running, {10.0f, 0.0f, 0.0f}},
        {4.01, MotionState_Finished, {10.0f, 0.0f, 0.0f}},
        {9.0, MotionState_Finished, {10.0f, 0.0f, 0.0f}},
    };
    GameObject target;
    target.SetPosition(PARKED);
    StraightMotion motion(&target, {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 2.0, 4.0);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.elapsed);
        EXPECT_EQ(motion.GetState(At(row.elapsed)), row.state);
        motion.Update(At(row.elapsed));
        EXPECT_TRUE(VecNear(target.GetWorldPosition(), row.position));
    }
}

// At 7 fps the last frame inside the window is at 16 / 7 = 2.286 s and the next at 2.429 s, past
// the end at 2.3 s. The target reaches the exact end only if the first Update after the window
// still applies it.
TEST(StraightMotion, ReachesTheEndAtAnyFrameRateAndThenLetsGo)
{
    for (double fps : {7.0, 24.0, 30.0, 60.0, 144.0})
    {
        GameObject target;
        StraightMotion motion(&target, {1.0f, 2.0f, 3.0f}, {-4.0f, 8.0f, 0.5f}, 0.5, 2.3);
        for (int frame = 0; frame * (1.0 / fps) < 3.0; ++frame)
            motion.Update(At(frame / fps, 1.0 / fps));
        EXPECT_TRUE(VecNear(target.m_position, {-4.0f, 8.0f, 0.5f})) << fps << " fps";

        // Once the end state is applied, the finished motion no longer touches the target.
        target.SetPosition({100.0f, 0.0f, 0.0f});
        motion.Update(At(3.5));
        EXPECT_TRUE(VecNear(target.m_position, {100.0f, 0.0f, 0.0f}));
    }
}

// The easing function gets the normalised time, not seconds, and its result replaces that time as
// the fraction of the way. At 3.5 s it gets 0.75 and returns 0.5625, which gives x 5.625.
TEST(StraightMotion, EasingShapesTheWay)
{
    GameObject target;
    StraightMotion motion(&target, {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 2.0, 4.0);
    std::vector<double> seen;
    motion.SetEasing(
        [&seen](double t)
        {
            seen.push_back(t);
            return static_cast<float>(t * t);
        });
    motion.Update(At(3.0));
    EXPECT_TRUE(VecNear(target.m_position, {2.5f, 0.0f, 0.0f}));
    motion.Update(At(3.5));
    EXPECT_TRUE(VecNear(target.m_position, {5.625f, 0.0f, 0.0f}));
    // Two updates, two entries: the easing function runs once per Update.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_DOUBLE_EQ(seen[0], 0.5);
}

// With start equal to end, the normalised time at 2.0 would be 0 / 0. The times before, at and
// after that moment must all leave the target alone; not even the end position is applied.
TEST(TimedMotion, ZeroLengthWindowDoesNothing)
{
    GameObject target;
    target.SetPosition(PARKED);
    StraightMotion straight(&target, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 2.0, 2.0);
    QuadraticBezierMotion quadratic(&target, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, 2.0, 2.0);
    for (double t : {1.0, 2.0, 3.0})
    {
        straight.Update(At(t));
        quadratic.Update(At(t));
    }
    EXPECT_TRUE(VecNear(target.m_position, PARKED));
}

// The expected points are the Bernstein weights written out: 1, 3, 3, 1 over 8 for the cubic at t
// 0.5, and 1, 2, 1 over 4 for the quadratic. At t 0.75 the quadratic's weights are 0.25² = 0.0625,
// 2 × 0.25 × 0.75 = 0.375 and 0.75² = 0.5625.
TEST(BezierMotion, MidpointsAndEnds)
{
    const glm::vec3 p0(0, 0, 0), p1(2, 4, 0), p2(6, 4, -2), p3(8, 0, 4);
    GameObject target;
    CubicBezierMotion cubic(&target, p0, p1, p2, p3, 10.0, 12.0);
    cubic.Update(At(10.0));
    EXPECT_TRUE(VecNear(target.m_position, p0));
    cubic.Update(At(11.0));
    EXPECT_TRUE(VecNear(target.m_position, (p0 + 3.0f * p1 + 3.0f * p2 + p3) / 8.0f));
    cubic.Update(At(12.0));
    EXPECT_TRUE(VecNear(target.m_position, p3));

    GameObject other;
    QuadraticBezierMotion quadratic(&other, p0, p1, p2, 10.0, 12.0);
    quadratic.Update(At(11.0));
    EXPECT_TRUE(VecNear(other.m_position, (p0 + 2.0f * p1 + p2) / 4.0f));
    quadratic.Update(At(11.5)); // t 0.75
    EXPECT_TRUE(VecNear(other.m_position, 0.0625f * p0 + 0.375f * p1 + 0.5625f * p2));
    quadratic.Update(At(12.0));
    EXPECT_TRUE(VecNear(other.m_position, p2));
}

// The eased value must enter the curve in place of the raw time. With raw t 0.49 the target would
// be near (4.9, 2.5, 2.5), pulled off the line by p1; eased to 0 it stays exactly on p0.
TEST(BezierMotion, StepEasingJumpsHalfway)
{
    const glm::vec3 p0(0, 0, 0), p1(5, 5, 5), p2(10, 0, 0);
    GameObject target;
    QuadraticBezierMotion motion(&target, p0, p1, p2, 0.0, 1.0);
    motion.SetEasing([](double t) { return t < 0.5 ? 0.0f : 1.0f; });
    motion.Update(At(0.49));
    EXPECT_TRUE(VecNear(target.m_position, p0));
    motion.Update(At(0.5));
    EXPECT_TRUE(VecNear(target.m_position, p2));
}

TEST(TimedLookAtMotion, ActsOnlyInsideItsWindow)
{
    GameObject target;
    GameObject other;
    other.SetPosition({5.0f, 0.0f, 0.0f});
    TimedLookAtMotion motion(&target, 1.0, 2.0, &other);
    motion.Update(At(0.5));
    EXPECT_TRUE(MatNear(target.m_rotation, glm::mat4(1.0f)));
    motion.Update(At(1.5));
    EXPECT_TRUE(VecNear(target.GetLookDirection(), {1.0f, 0.0f, 0.0f}));
}

// In both cases m_endTime is the start plus (shakes + 1) × 0.025 s, for example 1.5 + 65 × 0.025 =
// 3.125. The shaking itself stops at another moment: 2.6 s after the start instead of 1.625 s for
// 64 shakes, and 0.8325 s instead of 0.925 s for 36. The two values are therefore checked
// separately.
TEST(WildShakeMotion, EndTimesAndShakeLengths)
{
    struct Case
    {
        uint32_t shakes;
        double endTime;
        double shakeLength; // seconds after the start until the position is restored
    };
    for (const Case& c : {Case{64, 3.125, 2.6}, Case{36, 1.5 + 37 * 0.025, 0.8325}})
    {
        GameObject target;
        target.SetPosition({1.0f, 2.0f, 3.0f});
        WildShakeMotion motion(&target, c.shakes, 1.5, 0.1f, 0.2f, 0.3f);
        EXPECT_DOUBLE_EQ(motion.m_endTime, c.endTime);
        EXPECT_EQ(motion.GetState(At(0.0)), MotionState_Waiting);

        const double step = 0.001;
        // Negative means not finished yet and keeps the loop going. If the motion never finishes
        // within the 6 simulated seconds, the value stays -1 and the length check below fails.
        double restoredAt = -1.0;
        bool moved = false;
        for (int frame = 0; frame < 6000 && restoredAt < 0.0; ++frame)
        {
            // Computed from the frame number rather than summed up, so rounding does not pile up
            // over thousands of steps.
            double elapsed = 1.5 + frame * step;
            motion.Update(At(elapsed, step));
            if (motion.GetState(At(elapsed)) == MotionState_Finished)
                restoredAt = elapsed - 1.5;
            else if (glm::distance(target.m_position, glm::vec3(1.0f, 2.0f, 3.0f)) > 1e-6f)
                moved = true;
        }
        EXPECT_TRUE(moved);
        EXPECT_NEAR(restoredAt, c.shakeLength, 2 * step);
        // Compared without a tolerance: the rounding left over from adding and removing offsets
        // would already fail here.
        EXPECT_EQ(target.m_position, glm::vec3(1.0f, 2.0f, 3.0f)) << "restored exactly";
        motion.Update(At(10.0));
        EXPECT_EQ(target.m_position, glm::vec3(1.0f, 2.0f, 3.0f));
    }
}

TEST(WildShakeMotion, ZeroDeviationsKeepTheTargetStill)
{
    GameObject target;
    target.SetPosition({4.0f, 5.0f, 6.0f});
    // Turns the target's axes away from the world axes, so the zero deviations are tested on a
    // rotated frame too.
    target.RotateY(33.0f);
    WildShakeMotion motion(&target, 10, 0.0, 0.0f, 0.0f, 0.0f);
    for (int frame = 0; frame < 100; ++frame)
    {
        motion.Update(At(frame * 0.01));
        EXPECT_EQ(target.m_position, glm::vec3(4.0f, 5.0f, 6.0f));
    }
    EXPECT_EQ(motion.GetState(At(1.0)), MotionState_Finished);
}

TEST(WildShakeMotion, OffsetsFollowTheTargetAxes)
{
    // Only the look deviation is non-zero: every offset lies on the look axis.
    GameObject target;
    // Puts the look axis on world x, so an offset along it leaves y and z at 0. How far x moves is
    // not checked.
    target.LookAlong({1.0f, 0.0f, 0.0f});
    WildShakeMotion motion(&target, 20, 0.0, 0.0f, 0.0f, 0.5f);
    for (int frame = 0; frame < 10; ++frame)
    {
        motion.Update(At(frame * 0.001));
        EXPECT_NEAR(target.m_position.y, 0.0f, 1e-6f);
        EXPECT_NEAR(target.m_position.z, 0.0f, 1e-6f);
    }
}

// The state is asked through the Motion base without a single Update before it, so it may depend
// neither on the time, even a negative one, nor on earlier frames.
TEST(EndlessMotions, AlwaysRunning)
{
    GameObject target;
    GameObject other;
    std::vector<std::shared_ptr<Motion>> motions = {
        std::make_shared<AlignUpVectorTowards>(&target, &other),
        std::make_shared<EllipticalXZMotion>(&target, 10.0f, 1.0f, 1.0f, 0.0f),
        std::make_shared<LookAlongMoveDirectionMotion>(&target),
        std::make_shared<LookAtMotion>(&target, &other),
        std::make_shared<SinusYMotion>(&target, 0.0, 1.0f, 1.0f),
        std::make_shared<UserDefinedMotion>([](GameObject*, const GameTime&) {}),
    };
    for (const auto& motion : motions)
        for (double t : {-5.0, 0.0, 1e6})
            EXPECT_EQ(motion->GetState(At(t)), MotionState_Running);
}

// At 90 degrees per second the angle is 90 after 1 s, which puts the target at centre z + 2, and
// 180 after 2 s, at centre x - 4. The centre is the target's position from before the first
// Update; reading it again from the moved target would make the second check fail.
TEST(EllipticalXZMotion, CirclesAndShrinks)
{
    GameObject target;
    target.SetPosition({1.0f, 2.0f, 3.0f});
    EllipticalXZMotion motion(&target, 90.0f, 4.0f, 2.0f, 0.0f);
    motion.Update(At(1.0));
    EXPECT_TRUE(VecNear(target.m_position, {1.0f, 2.0f, 5.0f}));
    motion.Update(At(2.0));
    EXPECT_TRUE(VecNear(target.m_position, {-3.0f, 2.0f, 3.0f}, 1e-5f));
    EXPECT_FLOAT_EQ(motion.m_radiusX, 4.0f);

    // A last argument of 1 shrinks both radii by the factor 1 - delta per Update: after three
    // frames (59 / 60)³ = 0.951, so 6 becomes about 5.705. This depends on delta, not on the
    // elapsed time.
    EllipticalXZMotion shrinking(&target, 90.0f, 6.0f, 3.0f, 1.0f);
    for (int frame = 1; frame <= 3; ++frame)
        shrinking.Update(At(frame / 60.0, 1.0 / 60.0));
    float factor = std::pow(1.0f - 1.0f / 60.0f, 3.0f);
    EXPECT_NEAR(shrinking.m_radiusX, 6.0f * factor, 1e-5f);
    EXPECT_NEAR(shrinking.m_radiusZ, 3.0f * factor, 1e-5f);
}

TEST(LookAlongMoveDirectionMotion, TurnsFromTheThirdFrameAndKeepsTwentyFour)
{
    GameObject target;
    // A start rotation other than the identity lets the first two frames tell "left alone" from
    // "reset".
    target.RotateZ(10.0f);
    const glm::mat4 initial = target.m_rotation;
    LookAlongMoveDirectionMotion motion(&target);
    for (int frame = 0; frame < 40; ++frame)
    {
        target.SetPosition({0.006f * frame, 0.0f, 0.0f});
        motion.Update(At(frame / 60.0));
        if (frame < 2)
            EXPECT_TRUE(MatNear(target.m_rotation, initial)) << "frame " << frame;
        else
            EXPECT_TRUE(VecNear(target.GetLookDirection(), {1.0f, 0.0f, 0.0f})) << "frame " << frame;
        EXPECT_LE(motion.m_history.size(), 24u);
    }
    EXPECT_EQ(motion.m_history.size(), 24u);
    // Standing still keeps the last turn.
    glm::mat4 turned = target.m_rotation;
    // 30 updates are more than the 24 history entries, so the old movement can drop out
    // completely. With no direction left to follow, the rotation must stay as it was.
    for (int frame = 0; frame < 30; ++frame)
        motion.Update(At(1.0));
    EXPECT_TRUE(MatNear(target.m_rotation, turned));
}

TEST(LookAtMotion, KeepsLookingWhileEitherMoves)
{
    GameObject target;
    GameObject other;
    LookAtMotion motion(&target, &other);
    // After the first placement only the target moves, then only the other object. The time stays
    // at 0.0, so the new direction can come from the positions alone.
    const glm::vec3 places[][2] = {{{0, 0, 0}, {3, 1, -2}}, {{5, 5, 5}, {3, 1, -2}}, {{5, 5, 5}, {-8, 0, 9}}};
    for (const auto& place : places)
    {
        target.SetPosition(place[0]);
        other.SetPosition(place[1]);
        motion.Update(At(0.0));
        EXPECT_TRUE(VecNear(target.GetLookDirection(), glm::normalize(place[1] - place[0]), 1e-5f));
    }
}

TEST(AlignUpVectorTowards, UpPointsAtTheOtherObject)
{
    GameObject target;
    GameObject other;
    target.SetPosition({1.0f, 0.0f, 0.0f});
    other.SetPosition({4.0f, 4.0f, -2.0f});
    AlignUpVectorTowards motion(&target, &other);
    motion.Update(At(0.0));
    glm::vec3 up = glm::normalize(glm::vec3(3.0f, 4.0f, -2.0f));
    EXPECT_TRUE(VecNear(target.GetUpDirection(), up, 1e-5f));
    // The quarter turn about the up axis: the look axis is the aligned frame's look axis
    // turned by -90 degrees about up.
    GameObject aligned;
    // The reference object has to stand where the target stands, so that both take their up
    // direction from the same point.
    aligned.SetPosition({1.0f, 0.0f, 0.0f});
    aligned.AlignUpTowards({4.0f, 4.0f, -2.0f});
    glm::vec3 expectedLook =
        glm::vec3(glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), up) * glm::vec4(aligned.GetLookDirection(), 0.0f));
    EXPECT_TRUE(VecNear(target.GetLookDirection(), expectedLook, 1e-5f));
}

// The sine term is added to y rather than setting it, so the height depends on how many frames
// ran. Frame 0 adds sin(0) = 0, frame 1 adds sin(0.04) × 0.5 = 0.02. The expected value is summed
// in float in the same way to keep the rounding alike.
TEST(SinusYMotion, AddsTheTermEveryFrame)
{
    GameObject still;
    SinusYMotion flat(&still, 0.0, 3.0f, 0.0f);
    GameObject bobbing;
    SinusYMotion wave(&bobbing, 1.0, 2.0f, 0.5f);
    float expected = 0.0f;
    for (int frame = 0; frame < 50; ++frame)
    {
        double elapsed = 1.0 + frame * 0.02;
        flat.Update(At(elapsed));
        wave.Update(At(elapsed));
        expected += static_cast<float>(std::sin((elapsed - 1.0) * 2.0f)) * 0.5f;
    }
    EXPECT_EQ(still.m_position, glm::vec3(0.0f));
    EXPECT_NEAR(bobbing.m_position.y, expected, 1e-5f);
}

TEST(UserDefinedMotion, CalledOncePerUpdateWithEmptyTargetAndTheFrame)
{
    std::vector<double> calls;
    // A non-null marker that is never dereferenced: only a call that really passes nullptr can
    // turn it into the value expected at the end.
    GameObject* seenTarget = reinterpret_cast<GameObject*>(0x1);
    UserDefinedMotion motion(
        [&](GameObject* target, const GameTime& time)
        {
            seenTarget = target;
            calls.push_back(time.elapsed);
        });
    motion.Update(At(1.0));
    motion.Update(At(1.5));
    motion.Update(At(2.25));
    EXPECT_EQ(calls, (std::vector<double>{1.0, 1.5, 2.25}));
    EXPECT_EQ(seenTarget, nullptr);
}

} // namespace
} // namespace tav
