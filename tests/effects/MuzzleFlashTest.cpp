#include "effects/MuzzleFlash.h"

#include "engine/LogCapture.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace tav
{
namespace
{

TEST(MuzzleFlashTest, FlashStartsFullAndFadesQuadratically)
{
    LogCapture log; // the program lookup misses without a catalogue
    MuzzleFlash flash(0.18, "muzzle flash");
    EXPECT_EQ(flash.GetType(), GameObjectType_GameObject);
    EXPECT_FALSE(flash.GetTexture());
    EXPECT_NEAR(flash.GetPeriod(), 0.27, 1e-12);

    EXPECT_FLOAT_EQ(flash.AdvanceFlash(1.0), 1.0f); // the clock is past one period: a new flash
    EXPECT_EQ(flash.GetLastFlashTime(), 1.0);
    EXPECT_GE(flash.GetRoll(), 0.0f);
    EXPECT_LT(flash.GetRoll(), 360.0f);

    EXPECT_NEAR(flash.AdvanceFlash(1.0 + 0.135), 0.25f, 1e-5f); // halfway
    float roll = flash.GetRoll();

    // Exactly one period after the start the old flash is kept, at brightness 0.
    double end = flash.GetLastFlashTime() + flash.GetPeriod();
    EXPECT_NEAR(flash.AdvanceFlash(end), 0.0f, 1e-6f);
    EXPECT_EQ(flash.GetLastFlashTime(), 1.0);
    EXPECT_EQ(flash.GetRoll(), roll);

    // The next draw after it starts the next flash.
    EXPECT_FLOAT_EQ(flash.AdvanceFlash(end + 0.001), 1.0f);
    EXPECT_EQ(flash.GetLastFlashTime(), end + 0.001);
}

TEST(MuzzleFlashTest, FirstDrawBeforeOnePeriodContinuesTheFlashOfTimeZero)
{
    LogCapture log;
    MuzzleFlash flash(0.18, "muzzle flash");
    EXPECT_NEAR(flash.AdvanceFlash(0.135), 0.25f, 1e-5f);
    EXPECT_EQ(flash.GetLastFlashTime(), 0.0);
}

TEST(MuzzleFlashTest, RollsAreSpreadOverTheCircle)
{
    LogCapture log;
    MuzzleFlash flash(0.1, "muzzle flash");
    float low = 360.0f, high = 0.0f;
    for (int i = 1; i <= 200; ++i)
    {
        flash.AdvanceFlash(i * 1.0);
        low = std::min(low, flash.GetRoll());
        high = std::max(high, flash.GetRoll());
    }
    EXPECT_LT(low, 60.0f);
    EXPECT_GT(high, 300.0f);
}

TEST(MuzzleFlashTest, WithoutParentTheRotationStays)
{
    LogCapture log;
    MuzzleFlash flash(0.18, "muzzle flash");
    flash.RotateY(30.0f);
    glm::mat4 before = flash.m_rotation;
    flash.AdvanceFlash(5.0);
    flash.AlignWithParent();
    EXPECT_EQ(flash.m_rotation, before);
}

// Kept as the hangar scene was placed with it: the parent's world look direction becomes the
// flash's local one, then the flash is rolled about it.
TEST(MuzzleFlashTest, UnderAParentLooksAlongTheParentsDirection)
{
    LogCapture log;
    GameObject gun;
    gun.RotateY(-90.0f); // looks along +x
    gun.RotateX(20.0f);
    MuzzleFlash flash(0.18, "muzzle flash");
    AttachGameObject(&gun, &flash);
    for (double t = 1.0; t < 3.0; t += 0.5)
    {
        flash.AdvanceFlash(t);
        flash.AlignWithParent();
        glm::vec3 d = gun.GetLookDirection();
        glm::vec3 localLook = glm::vec3(flash.m_rotation * glm::vec4(0.0f, 0.0f, -1.0f, 0.0f));
        EXPECT_NEAR(localLook.x, d.x, 1e-5f);
        EXPECT_NEAR(localLook.y, d.y, 1e-5f);
        EXPECT_NEAR(localLook.z, d.z, 1e-5f);
        // The roll is about d: the local x axis turns by the roll angle around it.
        glm::mat4 unrolled = glm::rotate(glm::mat4(1.0f), glm::radians(-flash.GetRoll()), d) * flash.m_rotation;
        glm::vec3 x(unrolled * glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_NEAR(x.y, 0.0f, 1e-4f); // no roll left: the x axis is horizontal again
    }
}

} // namespace
} // namespace tav
