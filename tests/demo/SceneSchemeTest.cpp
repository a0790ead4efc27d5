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

TEST(TimeWindowTest, WindowsOfTheScenes)
{
    struct Case
    {
        const char* what;
        TimeWindow window;
        double t;
        bool holds;
    };
    const TimeWindow worldSpot = TimeWindow::Before(1.0).Or(TimeWindow::Between(11.0, 40.0));
    const Case cases[] = {
        {"World spotlight", worldSpot, 0.5, true},
        {"World spotlight", worldSpot, 1.0, false},
        {"World spotlight", worldSpot, 11.0, false},
        {"World spotlight", worldSpot, 11.5, true},
        {"World spotlight", worldSpot, 40.0, false},
        {"Door spotlight", TimeWindow::After(10.6), 10.6, false},
        {"Door spotlight", TimeWindow::After(10.6), 10.61, true},
        {"god-ray spotlight", TimeWindow::UpTo(10.0), 10.0, true},
        {"god-ray spotlight", TimeWindow::UpTo(10.0), 10.01, false},
        {"god rays", TimeWindow::UpTo(15.0), 15.0, true},
        {"god rays", TimeWindow::UpTo(15.0), 15.001, false},
        {"droneMG shadow", TimeWindow::Between(39.5, 61.0), 61.0, false},
        {"droneMG SSAO", TimeWindow::Between(39.5, 62.0), 61.5, true},
        {"droneMG SSAO", TimeWindow::Between(39.5, 62.0), 39.5, false},
        {"dude", TimeWindow::BetweenUpTo(33.0, 56.0), 56.0, true},
        {"dude", TimeWindow::BetweenUpTo(33.0, 56.0), 33.0, false},
        {"signal cube green", TimeWindow::From(30.0), 30.0, true},
        {"door light green", TimeWindow::After(30.0), 30.0, false},
        {"blood splatter", TimeWindow::Between(48.0, 56.0), 48.0, false},
        {"blood splatter", TimeWindow::Between(48.0, 56.0), 55.9, true},
        {"always", TimeWindow::Always(), -1e9, true},
        {"never", TimeWindow::Never(), 0.0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.window.Holds(c.t), c.holds) << c.what << " at t = " << c.t;
}

TEST(CompositionChoiceTest, DependsOnSceneTimeAndSwitch)
{
    // The windows the scenes configure: opening scene, door scene, impossible room, hangar, credits.
    const CompositionSettings world{TimeWindow::After(37.0), false};
    const CompositionSettings door{TimeWindow::Always(), false};
    const CompositionSettings room{TimeWindow::Before(10.0).Or(TimeWindow::After(30.0)), false};
    const CompositionSettings tav{TimeWindow::Before(9.0).Or(TimeWindow::Between(41.0, 70.0)), false};
    const CompositionSettings credits{TimeWindow::Never(), true};
    struct Case
    {
        const char* scene;
        const CompositionSettings& settings;
        double t;
        bool dof;
        Composition expected;
    };
    const Composition D = Composition::DofAndHeat;
    const Composition H = Composition::HeatDistortion;
    const Case cases[] = {
        {"world", world, 37.0, true, H},
        {"world", world, 37.01, true, D},
        {"world", world, 60.0, false, H},
        {"door", door, 0.0, true, D},
        {"door", door, 41.0, false, H},
        {"room", room, 9.9, true, D},
        {"room", room, 10.0, true, H},
        {"room", room, 30.0, true, H},
        {"room", room, 30.1, true, D},
        {"tav", tav, 8.9, true, D},
        {"tav", tav, 9.0, true, H},
        {"tav", tav, 41.0, true, H},
        {"tav", tav, 50.0, true, D},
        {"tav", tav, 70.0, true, H},
        {"tav", tav, 50.0, false, H},
        {"credits", credits, 5.0, true, Composition::PlainCopy},
        {"credits", credits, 5.0, false, Composition::PlainCopy},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompositionPass::Choose(c.settings, c.t, c.dof), c.expected)
            << c.scene << " t = " << c.t << " dof " << c.dof;
}

TEST(BloodSplatterTest, IndexStopsAtTheLastSplatter)
{
    BloodSplatterPass pass;
    std::vector<double> durations(20, 0.1);
    durations[3] = -0.5; // a negative draw: the next advance comes on the next call
    pass.SetSplatters(std::vector<GLuint>(20, 7), durations, 51.0);

    pass.Advance(50.0);
    EXPECT_EQ(pass.GetIndex(), 0);
    pass.Advance(51.0); // strictly after the switch time only
    EXPECT_EQ(pass.GetIndex(), 0);
    int previous = 0;
    for (int frame = 0; frame < 1000; ++frame)
    {
        pass.Advance(51.01 + frame * 0.05);
        EXPECT_LE(pass.GetIndex() - previous, 1);
        previous = pass.GetIndex();
        ASSERT_LE(pass.GetIndex(), 19);
    }
    EXPECT_EQ(pass.GetIndex(), 19);
}

TEST(BloodSplatterTest, EmptyOrShortListsStayInRange)
{
    BloodSplatterPass empty;
    empty.Advance(100.0);
    EXPECT_EQ(empty.GetIndex(), 0);

    BloodSplatterPass shortDurations;
    shortDurations.SetSplatters(std::vector<GLuint>(20, 1), std::vector<double>(3, 0.1), 0.0);
    for (int i = 0; i < 50; ++i)
        shortDurations.Advance(100.0 + i);
    EXPECT_EQ(shortDurations.GetIndex(), 3);
}

TEST(SceneSchemeTest, HeatFactorGrowsWithDistance)
{
    EXPECT_FLOAT_EQ(SceneBase::HeatFactorForDistance(0.0f), 6.5f);
    EXPECT_FLOAT_EQ(SceneBase::HeatFactorForDistance(80.0f), 15.0f);
}

TEST(ModelListTest, SkipsMissingModelsAndClosedWindows)
{
    GameModel* a = reinterpret_cast<GameModel*>(0x10);
    GameModel* missing = nullptr;
    GameModel* late = reinterpret_cast<GameModel*>(0x20);
    ModelList list{&a, &missing};
    list.Add(late, TimeWindow::Between(33.0, 56.0));

    std::vector<GameModel*> seen;
    list.ForEach(40.0, [&](GameModel& m) { seen.push_back(&m); });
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
    EXPECT_FALSE(ModelList{&a}.AnyAt(0.0));
}

} // namespace tav
