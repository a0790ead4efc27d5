/*
 * Checks the calculations the scenes share without a GL context or an engine: easing, time
 * windows, the choice of composition, splatter timing, heat strength and model lists. Most tests
 * feed a value or a time straight in and compare the answer, many from a table whose label is
 * printed on failure. The splatter and model list tests also depend on the order of calls, since
 * the index and the pointed-to models change between steps. Texture numbers and model addresses
 * are made up, so the code under test must not use them as real objects.
 */
#include "demo/Easing.h"
#include "demo/SceneBase.h"
#include "demo/passes/BloodSplatterPass.h"
#include "demo/passes/CompositionPass.h"
#include "demo/passes/ModelList.h"
#include "demo/passes/TimeWindow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tav
{

// Worked values: at 0.25 the ease-in-out gives 2 * 0.25 * 0.25 = 0.125 and the ease-out 1 - 0.75 *
// 0.75 = 0.4375. At 0.75 the second half of the ease-in-out gives 1 - 2 * 0.25 * 0.25 = 0.875.
TEST(EasingTest, Table)
{
    struct Case
    {
        double s;
        float inOut;
        float out;
    };
    const Case cases[] = {
        {0.0, 0.0f, 0.0f}, {0.25, 0.125f, 0.4375f}, {0.5, 0.5f, 0.75f}, {0.75, 0.875f, 0.9375f}, {1.0, 1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(EaseInOutQuad(c.s), c.inOut) << "s = " << c.s;
        EXPECT_FLOAT_EQ(EaseOutQuad(c.s), c.out) << "s = " << c.s;
    }
    // Both halves of the ease-in-out meet at one half.
    EXPECT_NEAR(EaseInOutQuad(0.5 - 1e-9), EaseInOutQuad(0.5), 1e-6);
}

// The windows the scenes configure are compared with their typed tables in the scene table
// tests; here each kind of window is taken at and around its edges.
TEST(TimeWindowTest, EdgesOfEachKind)
{
    // The window is held by value, so the temporaries the factories return live on in the table.
    struct Case
    {
        const char* what;
        TimeWindow window;
        double t;
        bool holds;
    };
    // Or keeps both intervals apart: the gap from 1 to 11, ends included, is outside.
    const TimeWindow twoIntervals = TimeWindow::Before(1.0).Or(TimeWindow::Between(11.0, 40.0));
    const Case cases[] = {
        {"Before(1) | Between(11, 40)", twoIntervals, -1e9, true},
        {"Before(1) | Between(11, 40)", twoIntervals, 0.5, true},
        {"Before(1) | Between(11, 40)", twoIntervals, 1.0, false},
        {"Before(1) | Between(11, 40)", twoIntervals, 11.0, false},
        {"Before(1) | Between(11, 40)", twoIntervals, 11.5, true},
        {"Before(1) | Between(11, 40)", twoIntervals, 40.0, false},
        {"After(10.6)", TimeWindow::After(10.6), 10.6, false},
        {"After(10.6)", TimeWindow::After(10.6), 10.61, true},
        {"After(10.6)", TimeWindow::After(10.6), 1e9, true},
        {"UpTo(10)", TimeWindow::UpTo(10.0), 10.0, true},
        {"UpTo(10)", TimeWindow::UpTo(10.0), 10.01, false},
        {"From(30)", TimeWindow::From(30.0), 30.0, true},
        {"From(30)", TimeWindow::From(30.0), 29.99, false},
        {"Between(39.5, 62)", TimeWindow::Between(39.5, 62.0), 39.5, false},
        {"Between(39.5, 62)", TimeWindow::Between(39.5, 62.0), 61.5, true},
        {"Between(39.5, 62)", TimeWindow::Between(39.5, 62.0), 62.0, false},
        {"BetweenUpTo(33, 56)", TimeWindow::BetweenUpTo(33.0, 56.0), 33.0, false},
        {"BetweenUpTo(33, 56)", TimeWindow::BetweenUpTo(33.0, 56.0), 56.0, true},
        {"BetweenUpTo(33, 56)", TimeWindow::BetweenUpTo(33.0, 56.0), 56.01, false},
        {"always", TimeWindow::Always(), -1e9, true},
        {"never", TimeWindow::Never(), 0.0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.window.Holds(c.t), c.holds) << c.what << " at t = " << c.t;

    // Equal windows: the same intervals with the same ends, in the same order.
    EXPECT_EQ(TimeWindow::Between(44.0, 56.0), TimeWindow::Between(44.0, 56.0));
    EXPECT_NE(TimeWindow::Between(44.0, 56.0), TimeWindow::Between(45.0, 56.0));
    // The ends are the same numbers here; what differs is whether 56 itself belongs to the window.
    EXPECT_NE(TimeWindow::Between(33.0, 56.0), TimeWindow::BetweenUpTo(33.0, 56.0));
    EXPECT_NE(TimeWindow::Before(10.0), TimeWindow::UpTo(10.0));
    EXPECT_NE(TimeWindow::After(30.0), TimeWindow::From(30.0));
    // A shared first interval is not enough for equality, the number of intervals counts too.
    EXPECT_NE(twoIntervals, TimeWindow::Before(1.0));
    EXPECT_EQ(TimeWindow::Never().ToString(), "never");
    // A round bracket marks an end that is left out, and the open start is written as [-inf.
    EXPECT_EQ(twoIntervals.ToString(), "[-inf, 1) | (11, 40)");
}

// Plain copy wins over everything else. Otherwise depth of field needs both its switch on and a
// window that holds at t; if either fails, heat distortion alone is chosen.
TEST(CompositionChoiceTest, DependsOnTheWindowTheSceneTimeAndTheSwitch)
{
    const CompositionSettings later{TimeWindow::After(37.0), false};
    const CompositionSettings always{TimeWindow::Always(), false};
    const CompositionSettings twoIntervals{TimeWindow::Before(9.0).Or(TimeWindow::Between(41.0, 70.0)), false};
    const CompositionSettings plain{TimeWindow::Never(), true};
    struct Case
    {
        const char* settings;
        // A reference, so the settings must outlive the table; they are named constants declared
        // before it.
        const CompositionSettings& value;
        double t;
        bool dof;
        Composition expected;
    };
    const Composition D = Composition::DofAndHeat;
    const Composition H = Composition::HeatDistortion;
    // For the two-interval window the times 9, 41 and 70 are the open ends themselves, so they
    // fall back to heat distortion even with the switch on.
    const Case cases[] = {
        {"after 37", later, 37.0, true, H},
        {"after 37", later, 37.01, true, D},
        {"after 37", later, 60.0, false, H},
        {"always", always, 0.0, true, D},
        {"always", always, 41.0, false, H},
        {"t < 9 or 41 < t < 70", twoIntervals, 8.9, true, D},
        {"t < 9 or 41 < t < 70", twoIntervals, 9.0, true, H},
        {"t < 9 or 41 < t < 70", twoIntervals, 41.0, true, H},
        {"t < 9 or 41 < t < 70", twoIntervals, 50.0, true, D},
        {"t < 9 or 41 < t < 70", twoIntervals, 70.0, true, H},
        {"t < 9 or 41 < t < 70", twoIntervals, 50.0, false, H},
        {"plain copy", plain, 5.0, true, Composition::PlainCopy},
        {"plain copy", plain, 5.0, false, Composition::PlainCopy},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompositionPass::Choose(c.value, c.t, c.dof), c.expected)
            << c.settings << " t = " << c.t << " dof " << c.dof;
}

TEST(BloodSplatterTest, IndexStopsAtTheLastSplatter)
{
    BloodSplatterPass pass;
    std::vector<double> durations(20, 0.1);
    durations[3] = -0.5; // a negative draw: the next advance comes on the next call
    // The first switch is due at 51 s. The texture number 7 is a filler, as the index is all that
    // is looked at.
    pass.SetSplatters(std::vector<GLuint>(20, 7), durations, 51.0);

    pass.Advance(50.0);
    EXPECT_EQ(pass.GetIndex(), 0);
    pass.Advance(51.0); // strictly after the switch time only
    EXPECT_EQ(pass.GetIndex(), 0);
    int previous = 0;
    for (int frame = 0; frame < 1000; ++frame)
    {
        // Steps of 0.05 s against durations of 0.1 s take a few calls per image. A thousand calls
        // cover 50 s, far more than the 19 switches need, so the rest of the loop tests the stop
        // at the end.
        pass.Advance(51.01 + frame * 0.05);
        // One call moves the index by one at most, even when the negative duration has put the
        // next switch in the past.
        EXPECT_LE(pass.GetIndex() - previous, 1);
        previous = pass.GetIndex();
        ASSERT_LE(pass.GetIndex(), 19);
    }
    EXPECT_EQ(pass.GetIndex(), 19);
}

TEST(BloodSplatterTest, EmptyOrShortListsStayInRange)
{
    BloodSplatterPass empty;
    // Without SetSplatters there is nothing to advance to and the index stays at 0.
    empty.Advance(100.0);
    EXPECT_EQ(empty.GetIndex(), 0);

    BloodSplatterPass shortDurations;
    // Twenty textures but three durations: each step uses up one duration, so the index gets to 3
    // and stays there, although calls 1 s apart would allow many more steps.
    shortDurations.SetSplatters(std::vector<GLuint>(20, 1), std::vector<double>(3, 0.1), 0.0);
    for (int i = 0; i < 50; ++i)
        shortDurations.Advance(100.0 + i);
    EXPECT_EQ(shortDurations.GetIndex(), 3);
}

TEST(SceneSchemeTest, HeatFactorGrowsWithDistance)
{
    // The factor does not start from zero: 6.5 at no distance, and 8.5 more at a distance of 80.
    EXPECT_FLOAT_EQ(SceneBase::HeatFactorForDistance(0.0f), 6.5f);
    EXPECT_FLOAT_EQ(SceneBase::HeatFactorForDistance(80.0f), 15.0f);
}

TEST(ModelListTest, SkipsMissingModelsAndClosedWindows)
{
    // An invented address that is compared but never followed; ForEach hands out a reference and
    // the lambdas just take its address back.
    GameModel* a = reinterpret_cast<GameModel*>(0x10);
    GameModel* missing = nullptr;
    GameModel* late = reinterpret_cast<GameModel*>(0x20);
    // The list is given the addresses of the local pointers, so these must outlive it and may
    // change later.
    ModelList list{&a, &missing};
    list.Add(late, TimeWindow::Between(33.0, 56.0));

    std::vector<GameModel*> seen;
    list.ForEach(40.0, [&](GameModel& m) { seen.push_back(&m); });
    // At 40 s the window from 33 to 56 is open, so late follows a in the order of adding, and the
    // null entry is passed over.
    EXPECT_EQ(seen, (std::vector<GameModel*>{a, late}));
    seen.clear();
    list.ForEach(10.0, [&](GameModel& m) { seen.push_back(&m); });
    EXPECT_EQ(seen, (std::vector<GameModel*>{a}));

    // Entries follow the scene's pointer: a model made later is drawn, a deleted one is not.
    missing = reinterpret_cast<GameModel*>(0x30);
    a = nullptr;
    seen.clear();
    list.ForEach(10.0, [&](GameModel& m) { seen.push_back(&m); });
    EXPECT_EQ(seen, (std::vector<GameModel*>{missing}));
    // The pointer a is null by now, so a list holding nothing else has no model to draw at any
    // time.
    EXPECT_FALSE(ModelList{&a}.AnyAt(0.0));
}

} // namespace tav
