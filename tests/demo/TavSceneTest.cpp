// The hangar scene's timeline rules that need no GL context: overlays, the focus script and the
// muzzle light's flicker.
#include "demo/HelloTavScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tav
{
namespace
{

// An expected alpha counts only when the flag before it is true; the 0.0f beside a false flag is a
// filler that is never compared.
struct OverlayCase
{
    double t;
    bool black;
    float blackAlpha;
    bool logo;
    float logoAlpha;
};

TEST(TavSceneTest, OverlayFollowsTheFadesAndTheLogo)
{
    // The rows sit on and between the edges of each fade: black is off at 52.0, half opaque at
    // 52.5 and off again at 53.0. The logo's flag doesn't depend on its alpha: at 65.5 and from
    // 74.0 to 77.9 it is set with alpha 0, and at 78.0 both flags drop.
    const OverlayCase cases[] = {
        {10.0, false, 0.0f, false, 0.0f}, {52.0, false, 0.0f, false, 0.0f}, {52.5, true, 0.5f, false, 0.0f},
        {53.0, false, 0.0f, false, 0.0f}, {54.0, true, 1.0f, false, 0.0f},  {56.0, false, 0.0f, false, 0.0f},
        {57.5, true, 0.5f, false, 0.0f},  {59.0, false, 0.0f, false, 0.0f}, {61.0, false, 0.0f, false, 0.0f},
        {64.0, true, 0.5f, false, 0.0f},  {65.5, true, 1.0f, true, 0.0f},   {67.0, true, 1.0f, true, 0.5f},
        {70.0, true, 1.0f, true, 1.0f},   {73.0, true, 1.0f, true, 0.5f},   {74.0, true, 1.0f, true, 0.0f},
        {77.9, true, 1.0f, true, 0.0f},   {78.0, false, 0.0f, false, 0.0f},
    };
    for (const OverlayCase& c : cases)
    {
        // Puts the row's time into each failure message, which otherwise wouldn't tell which row
        // failed.
        SCOPED_TRACE(c.t);
        const HelloTavScene::Overlay overlay = HelloTavScene::OverlayAt(c.t);
        EXPECT_EQ(overlay.black, c.black);
        EXPECT_EQ(overlay.logo, c.logo);
        if (c.black)
        {
            EXPECT_NEAR(overlay.blackAlpha, c.blackAlpha, 1e-6f);
        }
        if (c.logo)
        {
            EXPECT_NEAR(overlay.logoAlpha, c.logoAlpha, 1e-6f);
        }
    }
}

TEST(TavSceneTest, FocusScriptRows)
{
    using T = HelloTavScene::FocusTarget;
    using S = HelloTavScene::DroneSkin;
    // The pair 8.99 and 9.0 pins the switch from Spotlight to Jar to exactly 9.0. Target and skin
    // are checked separately, since a step may name a target and still leave the skin Unchanged,
    // as at 38.0.
    const struct
    {
        double t;
        T target;
        S skin;
    } cases[] = {
        {0.0, T::Spotlight, S::Unchanged},  {8.99, T::Spotlight, S::Unchanged},  {9.0, T::Jar, S::Unchanged},
        {26.9, T::Jar, S::Unchanged},       {27.0, T::Unchanged, S::Unchanged},  {33.5, T::Unchanged, S::Unchanged},
        {35.0, T::Unchanged, S::Unchanged}, {38.0, T::FigureHigh, S::Unchanged}, {41.0, T::Unchanged, S::Unchanged},
        {44.0, T::Spotlight, S::Red},       {48.0, T::Unchanged, S::Unchanged},  {50.0, T::FigureLow, S::Red},
        {56.0, T::Unchanged, S::Unchanged}, {60.0, T::Spotlight, S::Normal},     {65.0, T::Unchanged, S::Unchanged},
        {70.0, T::Unchanged, S::Unchanged},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.t);
        const HelloTavScene::FocusStep step = HelloTavScene::FocusStepAt(c.t);
        EXPECT_EQ(step.target, c.target);
        EXPECT_EQ(step.skin, c.skin);
    }
}

TEST(TavSceneTest, MuzzleLightFlickersWithTheClock)
{
    // At now = 0 the sine is 0 and the cosine 1.
    const glm::vec2 atZero = HelloTavScene::MuzzleAttenuation(0.0);
    EXPECT_NEAR(atZero.x, 0.3f, 1e-6f);
    // The cosine's term adds 0.5 to the 0.4 that remains when the cosine is 0.
    EXPECT_NEAR(atZero.y, 0.9f, 1e-6f);
    // 10 x now = -pi / 2: |-0.5 + 0.3| and |0 + 0.4|; never negative.
    const glm::vec2 low = HelloTavScene::MuzzleAttenuation(-0.15707963);
    // Only this check needs the absolute value: the sum is -0.2 before it.
    EXPECT_NEAR(low.x, 0.2f, 1e-5f);
    EXPECT_NEAR(low.y, 0.4f, 1e-5f);
}

} // namespace
} // namespace tav
