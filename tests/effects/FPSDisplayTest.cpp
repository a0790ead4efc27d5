#include "effects/FPSDisplay.h"

#include <gtest/gtest.h>

namespace tav
{
namespace
{

void UpdateAt(FPSDisplay& fps, double t)
{
    GameTime time;
    time.elapsed = t;
    time.previousElapsed = t;
    fps.Update(time);
}

TEST(FPSDisplayTest, MeasuresOncePerSecondOrMore)
{
    struct Case
    {
        const char* name;
        int framesBefore;     // frames counted before the measuring one
        double timeBefore;    // their clock (below 1 s)
        double measuringTime; // the clock of the frame that measures
        const char* expected;
    };
    const Case cases[] = {
        {"119 frames over 2 s: 59.5 becomes 60", 118, 0.5, 2.0, "60"},
        {"59 frames over exactly 1 s", 58, 0.9, 1.0, "59"},
        {"one 3-second frame measures over 3 s", 10, 0.2, 3.0, "4"},
        {"a single frame after 1 s", 0, 0.0, 1.0, "1"},
        {"0.5 rounds away from zero", 2, 0.1, 2.0, "2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FPSDisplay fps;
        for (int i = 0; i < c.framesBefore; ++i)
            UpdateAt(fps, c.timeBefore);
        EXPECT_EQ(fps.GetShownString(), "");
        UpdateAt(fps, c.measuringTime);
        EXPECT_EQ(fps.GetShownString(), c.expected);
    }
}

TEST(FPSDisplayTest, NextMeasurementCountsFromTheLastOne)
{
    FPSDisplay fps;
    EXPECT_STREQ(fps.GetName(), "FPSDisplay");
    for (int k = 1; k <= 60; ++k)
        UpdateAt(fps, k / 60.0);
    EXPECT_EQ(fps.GetShownString(), "60");
    EXPECT_EQ(fps.GetFps(), 60);
    // 30 more frames up to 1.99 s: no new value; the 31st at 2.0 s measures 31 frames.
    for (int k = 1; k <= 30; ++k)
        UpdateAt(fps, 1.0 + k * 0.033);
    EXPECT_EQ(fps.GetShownString(), "60");
    UpdateAt(fps, 2.0);
    EXPECT_EQ(fps.GetShownString(), "31");
}

} // namespace
} // namespace tav
