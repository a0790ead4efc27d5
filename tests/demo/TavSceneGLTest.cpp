// The hangar scene on the harness's simulated clock: the state of its script at fixed scene
// times, the key pictures, the drone's material after leaving early, and each model missing.
#include "assets/Material.h"
#include "assets/ResourceManager.h"
#include "assets/Texture.h"
#include "demo/HelloTavScene.h"
#include "demo/ModelCatalogue.h"
#include "engine/GlobalRegistry.h"
#include "engine/LogCapture.h"
#include "engine/Window.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ModelHole.h"
#include "tests/support/Nearness.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/SceneHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace tav
{
namespace
{

// Feeds SeedRandomSources, from which the splatter durations are drawn, so a run can be repeated
// exactly. SeededSplatterDurationsRepeat also relies on SEED + 1 giving other durations.
constexpr uint32_t SEED = 4242;

// Places from the script, written out here by hand.
const glm::vec3 DRONE_START(-30.078957f, 0.0f, 112.7512f);
// The jar's place is the reference for several checks: the focus, the camera's look direction, the
// drone's look helper 3.5 units below it, and the spot in the picture where KeyPictures expects
// the orange glow.
const glm::vec3 JAR(-50.010464f, 4.559988f, 94.19758f);
const glm::vec3 DRONE_BY_JAR(-53.05644f, 3.144752f, 99.11668f);
const glm::vec3 DRONE_HOVER(-46.94195f, 2.10439f, 98.950966f);
const glm::vec3 DRONE_LAST(-49.485115f, 1.992746f, 99.21124f);
const glm::vec3 DUDE_START(-26.706255f, -0.060266f, 69.90967f);
const glm::vec3 CAMERA_START(-38.191196f, 3.16561f, 107.0169f);
// The drone bobs by at most this much while a straight motion holds it.
constexpr float BOB = 0.0601f;

// Compares x and z to a thousandth but y only to BOB, because a sine motion after the straight
// ones in the list moves the drone up and down. Use it only for times at which a straight motion
// sets the place anew; once that ends, the offset grows past BOB.
void ExpectDroneAt(HelloTavScene& scene, const glm::vec3& expected, const char* what)
{
    SCOPED_TRACE(what);
    const glm::vec3 p = scene.GetDrone()->GetWorldPosition();
    EXPECT_NEAR(p.x, expected.x, 1e-3f);
    EXPECT_NEAR(p.z, expected.z, 1e-3f);
    EXPECT_NEAR(p.y, expected.y, BOB);
}

glm::mat3 Rotation(GameObject& object)
{
    return glm::mat3(object.GetWorldRotation());
}

// Compares element by element, so one element that is off decides. The default tolerance is tight:
// a turn of 0.001 radians changes at least one element by about 0.00047, well over 0.0001.
bool SameRotation(const glm::mat3& a, const glm::mat3& b, float tolerance = 1e-4f)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            if (std::fabs(a[c][r] - b[c][r]) > tolerance)
                return false;
    return true;
}

// Levels on the 0 to 255 scale of the frame's bytes. MeanLevel first uses the fields as running
// sums and then divides them, hence doubles that start at zero.
struct Level
{
    double r = 0.0, g = 0.0, b = 0.0;
    double Mean() const { return (r + g + b) / 3.0; }
};

// Mean levels of a window region (x0, y0 from the bottom left) of an RGB frame.
Level MeanLevel(const std::vector<uint8_t>& rgb, int x0, int y0, int w, int h)
{
    // The region must not be empty and must lie inside the frame; nothing here clips it. Callers
    // with a computed place, such as the jar's, check their margins first.
    Level level;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
        {
            // Rows are WIDTH pixels long, three bytes a pixel, without padding. Pixel x = 2, y = 1
            // therefore starts at byte (WIDTH + 2) * 3.
            const size_t i = (static_cast<size_t>(y) * SceneHarness::WIDTH + x) * 3;
            level.r += rgb[i];
            level.g += rgb[i + 1];
            level.b += rgb[i + 2];
        }
    const double n = static_cast<double>(w) * h;
    level.r /= n;
    level.g /= n;
    level.b /= n;
    return level;
}

Level FrameLevel(const std::vector<uint8_t>& rgb)
{
    return MeanLevel(rgb, 0, 0, SceneHarness::WIDTH, SceneHarness::HEIGHT);
}

// Adds nothing to SceneTest. The tests build their own HelloTavScene, so what one can leave behind
// for the next sits in the singletons: the shared materials of ResourceManager and the switches of
// GlobalRegistry.
class TavSceneGLTest : public SceneTest
{
};

// Plays one scene forward from 0.05 to 70 s and checks it at stops along the way. The stops must
// stay in rising order, and some later checks compare with values kept from earlier ones, so a new
// check belongs at its place in time.
TEST_F(TavSceneGLTest, ScriptStateTable)
{
    HelloTavScene scene;
    scene.SeedRandomSources(SEED);
    SceneHarness harness(scene);
    harness.Begin();
    // These three are dereferenced throughout the test, so a missing model has to end it here.
    ASSERT_NE(scene.GetDrone(), nullptr);
    ASSERT_NE(scene.GetDude(), nullptr);
    ASSERT_NE(scene.GetJar(), nullptr);
    Camera& camera = scene.GetDemoCamera();
    // Kept before the script moves the camera; the checks at 6.0 and 8.9 s compare with it.
    const glm::mat3 constructorRotation = Rotation(camera);
    const glm::vec3 mainLightCentre(-86.431114f, 16.396275f, 89.6354f);
    const glm::vec3 hook(-85.13873f, 40.932198f, 89.6354f);

    // The first frame restarts the flash timer: jar and flash light, the main spot with its shadow.
    harness.AdvanceTo(0.05);
    {
        const LightData lights = scene.MakeLightData(harness.Time());
        EXPECT_EQ(lights.m_numPosLights, 2u);
        EXPECT_EQ(lights.m_numSpotLights, 1u);
        EXPECT_EQ(lights.m_numDirLights, 0u);
        EXPECT_EQ(lights.m_spotLightShadow0.m_enabled, 1);
        EXPECT_EQ(lights.m_spotLightShadow1.m_enabled, 0);
    }
    ExpectNear(camera.GetWorldPosition(), CAMERA_START, 1e-4f, "camera at its constructor place");

    // Gliding in along its look direction from 3 units behind.
    harness.AdvanceTo(2.5);
    {
        // The drone covers the 3 units in 0 to 5 s at even speed, so at 2.5 s it is still 1.5
        // units short of DRONE_START.
        const glm::vec3 look = glm::normalize(JAR - DRONE_START);
        ExpectDroneAt(scene, DRONE_START - 1.5f * look, "drone halfway in");
    }
    harness.AdvanceTo(6.0);
    {
        // 3 units forward over 4..8 s along the constructor's look direction (-z column).
        const glm::vec3 look(0.940613f, -0.001571f, 0.339476f);
        ExpectNear(camera.GetWorldPosition(), CAMERA_START + 1.5f * look, 1e-3f, "camera moving forward");
        // The camera shake that starts at 1.5 s lasts 65 x 0.025 s and is over at 3.125 s. An
        // unchanged orientation here also shows that the shake leaves no turn behind.
        EXPECT_TRUE(SameRotation(Rotation(camera), constructorRotation)) << "orientation kept before 9 s";
    }
    // Just before the camera starts to look at the jar at 9 s, so this is about the last moment at
    // which the old orientation must hold.
    harness.AdvanceTo(8.9);
    EXPECT_TRUE(SameRotation(Rotation(camera), constructorRotation)) << "orientation kept before 9 s";
    // No look-at motion turns the drone before 15 s, so the focus can match the light closely. At
    // 60.5 s the same comparison needs a wider tolerance.
    ExpectNear(scene.GetFocusObject().GetWorldPosition(), scene.GetSpotlight().GetWorldPosition(), 1e-4f,
               "focus on the spotlight");

    harness.AdvanceTo(12.0);
    // The track runs from 9 to 15 s at even speed, so this is its midpoint.
    ExpectNear(camera.GetWorldPosition(), glm::vec3(-44.942025f, 4.026818f, 97.338692f), 1e-3f, "first track");
    ExpectNear(scene.GetFocusObject().GetWorldPosition(), JAR, 1e-4f, "focus on the jar");
    ExpectNear(camera.GetLookDirection(), glm::normalize(JAR - camera.GetWorldPosition()), 1e-3f,
               "camera looks at the jar");
    ExpectDroneAt(scene, DRONE_START, "drone held");

    // A quarter of the eased glides' time: an eighth of the way (linear would give a quarter).
    harness.AdvanceTo(16.5);
    // The glide runs from 15 to 21 s, so 16.5 s is s = 0.25, and the quadratic ease-in gives 2 x
    // 0.25 x 0.25 = 0.125.
    ExpectDroneAt(scene, DRONE_START + 0.125f * (DRONE_BY_JAR - DRONE_START), "eased glide, a quarter of its time");
    harness.AdvanceTo(18.0);
    // Halfway the eased and the linear curve agree, so this stop checks the end points and the
    // duration; the stop before it is the one that tells the curves apart.
    ExpectDroneAt(scene, 0.5f * (DRONE_START + DRONE_BY_JAR), "eased glide, halfway");
    // The overlapping motions at 21 and 22 s give the same point.
    harness.AdvanceTo(21.0);
    ExpectDroneAt(scene, DRONE_BY_JAR, "21 s");
    harness.AdvanceTo(22.0);
    ExpectDroneAt(scene, DRONE_BY_JAR, "22 s");
    harness.AdvanceTo(23.25);
    // This glide runs from 22 to 27 s: 1.25 s of 5 s is again a quarter, and so an eighth of the
    // way.
    ExpectDroneAt(scene, DRONE_BY_JAR + 0.125f * (DRONE_HOVER - DRONE_BY_JAR), "second glide, a quarter of its time");
    harness.AdvanceTo(24.5);
    ExpectDroneAt(scene, 0.5f * (DRONE_BY_JAR + DRONE_HOVER), "second glide, halfway");

    harness.AdvanceTo(28.0);
    // The look-at on the jar ends at 27 s and a second shake, 37 x 0.025 s long, ends at 27.925 s.
    // Taken at 28 s, this is the orientation the camera should keep until 33 s.
    const glm::mat3 lastLookAtJar = Rotation(camera);
    // Without this the next comparison would also pass for a camera that had not turned at all.
    EXPECT_FALSE(SameRotation(lastLookAtJar, constructorRotation));
    harness.AdvanceTo(32.9);
    EXPECT_TRUE(SameRotation(Rotation(camera), lastLookAtJar)) << "orientation kept from 27 to 33 s";
    ExpectNear(scene.GetFocusObject().GetWorldPosition(), JAR, 1e-4f, "focus left at the jar");

    harness.AdvanceTo(33.5);
    // The focus moves from 33 to 34 s at even speed, so 33.5 s is the midpoint between the jar and
    // the point 6.2 units above the figure's place.
    ExpectNear(scene.GetFocusObject().GetWorldPosition(), 0.5f * (JAR + DUDE_START + glm::vec3(0.0f, 6.2f, 0.0f)),
               1e-3f, "focus moving to the figure");
    harness.AdvanceTo(37.0);
    ExpectNear(camera.GetWorldPosition(), glm::vec3(-32.291424f, 5.831629f, 72.09742f), 1e-4f, "cut at 35 s");
    ExpectNear(scene.GetFocusObject().GetWorldPosition(), DUDE_START + glm::vec3(0.0f, 6.2f, 0.0f), 1e-4f,
               "focus above the figure");
    harness.AdvanceTo(39.5);
    // The figure's walk and the camera's track both run from 38 to 41 s, so 39.5 s is the midpoint
    // of each.
    ExpectNear(scene.GetDude()->GetWorldPosition(), glm::vec3(-31.3301475f, 0.9989925f, 74.69209f), 1e-3f,
               "figure walking up the ramp");
    ExpectNear(camera.GetWorldPosition(), glm::vec3(-38.4116405f, 6.5847975f, 77.362435f), 1e-3f,
               "camera moving 38..41");
    ExpectDroneAt(scene, DRONE_HOVER, "drone hovering");
    // The same shared texture object is expected, not just an equal picture. Together with the
    // check at 42.5 s this brackets the change to the red texture.
    EXPECT_EQ(scene.GetDroneTexture(), ResourceManager::GetInstance().GetTexture("DroneTexture/main.jpg"));

    harness.AdvanceTo(42.5);
    ExpectNear(camera.GetWorldPosition(), glm::vec3(-40.47486f, 4.175677f, 92.63243f), 1e-3f, "camera 41..44");
    EXPECT_EQ(scene.GetDroneTexture(), ResourceManager::GetInstance().GetTexture("DroneTexture/mainRed.jpg"));
    // The animation start is on the loop's clock, so the scene's start time is added. It must be
    // the scheduled 42 s and not the time of the first frame after it, or the clip would depend on
    // the frame rate.
    EXPECT_DOUBLE_EQ(scene.GetDroneMG()->m_animationStart, scene.GetSceneStartTime() + 42.0) << "wout started";

    harness.AdvanceTo(45.0);
    {
        const LightData lights = scene.MakeLightData(harness.Time());
        // The flash light runs on its own timer and may be on or off at this stop, so its state is
        // read and added to the expected count instead of being assumed.
        const uint32_t flash = scene.IsFlashLit(harness.Time()) ? 1u : 0u;
        EXPECT_EQ(lights.m_numPosLights, 2u + flash) << "jar and muzzle light";
        const glm::vec2 attenuation = HelloTavScene::MuzzleAttenuation(harness.Time().now);
        EXPECT_FLOAT_EQ(scene.GetMuzzleLight().m_linearAttenuation, attenuation.x);
        EXPECT_FLOAT_EQ(scene.GetMuzzleLight().m_quadraticAttenuation, attenuation.y);
        EXPECT_DOUBLE_EQ(scene.GetDroneMG()->m_animationStart, scene.GetSceneStartTime() + 44.0) << "wfir started";
    }

    // The splatter pass advances as it draws: drawn every frame around the first switch at 51 s,
    // the index moves on as the durations say, at most once a frame.
    harness.AdvanceTo(50.8);
    // The splatters are drawn from 48 s on, but the first one stays until 51 s, so the index is
    // still 0.
    EXPECT_EQ(scene.GetBloodSplatterPass().GetIndex(), 0);
    const std::vector<double>& durations = scene.GetSplatterDurations();
    ASSERT_EQ(durations.size(), 20u);
    // From here the loop repeats the pass's rule on its own: next is the time of the coming switch
    // and expectedIndex the splatter that should be showing. The two sides are compared after
    // every drawn frame.
    double next = 51.0;
    int expectedIndex = 0;
    const double step = 1.0 / 30.0;
    bool figureChecked = false;
    while (harness.SceneTime() < 52.5)
    {
        // The second argument makes the frame draw. That is needed here because the pass moves its
        // index on while drawing.
        harness.Frame(step, true);
        const double t = harness.SceneTime();
        // An if and not a while: when a duration is shorter than a frame, the index still moves by
        // one and catches up in later frames. The limit of 19 is the last of the 20 splatters.
        if (t > next && expectedIndex < 19)
        {
            // Added to the planned switch time and not to t, so lateness within a frame does not
            // pile up. If the frame at 51.02 switches and the duration is 0.1, the next switch is
            // due at 51.1.
            next += durations[static_cast<size_t>(expectedIndex)];
            ++expectedIndex;
        }
        ASSERT_EQ(scene.GetBloodSplatterPass().GetIndex(), expectedIndex) << "at " << t;
        if (t < 51.0)
        {
            ASSERT_EQ(expectedIndex, 0);
        }
        // Done once, on the first frame at or after 51 s, where the figure is about halfway
        // through its run.
        if (!figureChecked && t >= 51.0)
        {
            figureChecked = true;
            const glm::vec3 from(-26.87607f, 0.0f, 71.22099f);
            const glm::vec3 to(-53.05644f, 0.0f, 99.11668f);
            // The run lasts from 48 to 54 s, so t = 51 gives s = 0.5.
            const float s = static_cast<float>((t - 48.0) / 6.0);
            ExpectNear(scene.GetDude()->GetWorldPosition(), from + s * (to - from), 1e-3f, "figure running");
            // The focus script runs before the figure's motion in the list: it follows the figure
            // of the frame before.
            const float before = static_cast<float>((t - step - 48.0) / 6.0);
            ExpectNear(scene.GetFocusObject().GetWorldPosition(),
                       from + before * (to - from) + glm::vec3(0.0f, 2.5f, 0.0f), 1e-3f, "focus on the running figure");
            EXPECT_DOUBLE_EQ(scene.GetDude()->m_animationStart, scene.GetSceneStartTime() + 48.0) << "run started";
        }
    }
    // Shows that the loop really passed a switch and did not just compare zeros.
    EXPECT_GT(scene.GetBloodSplatterPass().GetIndex(), 0);
    // However often it draws, the last splatter stays.
    harness.AdvanceTo(55.9);
    // The splatter window is still open at 55.9 s, so these draws reach the pass. At most 19 steps
    // can be left and a draw takes at most one, so 25 draws are enough to reach the last splatter
    // and then try to go past it.
    for (int i = 0; i < 25; ++i)
        harness.Draw();
    EXPECT_EQ(scene.GetBloodSplatterPass().GetIndex(), 19);

    harness.AdvanceTo(57.0);
    EXPECT_EQ(scene.GetDroneTexture(), ResourceManager::GetInstance().GetTexture("DroneTexture/main.jpg"));
    {
        const LightData lights = scene.MakeLightData(harness.Time());
        const uint32_t flash = scene.IsFlashLit(harness.Time()) ? 1u : 0u;
        EXPECT_EQ(lights.m_numPosLights, 1u + flash) << "the muzzle light is out";
    }
    harness.AdvanceTo(60.5);
    // The last glide runs from 56 to 65 s and starts beside the jar, not at the hover place the
    // drone held until then. At 60.5 s it is 4.5 of 9 s, half the way.
    ExpectDroneAt(scene, 0.5f * (DRONE_BY_JAR + DRONE_LAST), "last glide, halfway");
    ExpectNear(scene.GetDroneLookHelper().GetWorldPosition(), JAR - glm::vec3(0.0f, 3.5f, 0.0f), 1e-4f,
               "look helper back below the jar");
    // The spotlight rides on the drone, which turns after the focus script in the list.
    ExpectNear(scene.GetFocusObject().GetWorldPosition(), scene.GetSpotlight().GetWorldPosition(), 0.02f,
               "focus on the spotlight again");

    // The main light stays on its shrinking ellipse, its up direction aimed at the hook.
    {
        Spotlight& light = scene.GetMainLight();
        const glm::vec3 p = light.GetWorldPosition();
        // The ellipse shrinks, so only its largest half-axes, 2 in x and 8 in z, serve as bounds;
        // the extra 0.001 is for rounding. The height does not change.
        EXPECT_LE(std::fabs(p.x - mainLightCentre.x), 2.0f + 1e-3f);
        EXPECT_LE(std::fabs(p.z - mainLightCentre.z), 8.0f + 1e-3f);
        EXPECT_NEAR(p.y, mainLightCentre.y, 1e-3f);
        ExpectNear(light.GetUpDirection(), glm::normalize(hook - p), 1e-3f, "main light's up towards the hook");
    }

    // Held until 65 s: the bob stays within its amplitude; then it accumulates.
    harness.AdvanceTo(65.0);
    ExpectDroneAt(scene, DRONE_LAST, "end of the last glide");
    float largestOffset = 0.0f;
    // Steps of 0.25 are exact in binary, so the loop does reach 68.0.
    for (double t = 65.5; t <= 68.0; t += 0.25)
    {
        harness.AdvanceTo(t);
        largestOffset = std::max(largestOffset, std::fabs(scene.GetDrone()->GetWorldPosition().y - DRONE_LAST.y));
        // Multiplying by (1, 0, 1) drops the height, which is free to drift by now.
        ExpectNear(scene.GetDrone()->GetWorldPosition() * glm::vec3(1, 0, 1), DRONE_LAST * glm::vec3(1, 0, 1), 1e-3f,
                   "drone stays where it ended");
    }
    // The limit is about five times BOB, so a bob that stayed within its amplitude could not pass.
    EXPECT_GT(largestOffset, 0.3f) << "the sine terms add up once nothing holds the drone";

    harness.AdvanceTo(70.0);
    ExpectNear(camera.GetWorldPosition(), glm::vec3(-48.234764f, 6.111946f, 88.54335f), 1e-3f,
               "camera stays at the end of its last track");
}

// Depth of field needs both the switch and the script's window, before 9 s or from 41 to 70 s. The
// times lie on both sides of the window's edges.
TEST_F(TavSceneGLTest, CompositionFollowsTheSwitchAndTheScript)
{
    HelloTavScene scene;
    scene.SeedRandomSources(SEED);
    SceneHarness harness(scene);
    harness.Begin();
    GlobalRegistry& registry = GlobalRegistry::GetInstance();
    const struct
    {
        double t;
        Composition withDof;
    } cases[] = {{5.0, Composition::DofAndHeat},      {9.5, Composition::HeatDistortion},
                 {40.0, Composition::HeatDistortion}, {45.0, Composition::DofAndHeat},
                 {69.5, Composition::DofAndHeat},     {70.5, Composition::HeatDistortion}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.t);
        harness.AdvanceTo(c.t);
        // The switch is set after advancing and just before the draw. The second draw at the same
        // time differs in the switch alone.
        registry.m_dofEnabled = true;
        harness.Draw();
        EXPECT_EQ(scene.GetLastComposition(), c.withDof);
        registry.m_dofEnabled = false;
        harness.Draw();
        EXPECT_EQ(scene.GetLastComposition(), Composition::HeatDistortion);
    }
    // The registry outlives this test, so the switch goes back on for the tests that follow.
    registry.m_dofEnabled = true;
}

TEST_F(TavSceneGLTest, SeededSplatterDurationsRepeat)
{
    HelloTavScene first;
    HelloTavScene second;
    first.SeedRandomSources(SEED);
    second.SeedRandomSources(SEED);
    EXPECT_EQ(first.GetSplatterDurations(), second.GetSplatterDurations());
    // The mean of 20 such draws has a deviation of about 0.1 / sqrt(20) = 0.022, so the tolerance
    // of 0.1 is more than four of those.
    double sum = 0.0;
    for (double d : first.GetSplatterDurations())
        sum += d;
    // Twenty draws of mean 0.1 and deviation 0.1: the mean of these lies well inside 0.1 +- 0.1.
    EXPECT_NEAR(sum / 20.0, 0.1, 0.1);
    second.SeedRandomSources(SEED + 1);
    EXPECT_NE(first.GetSplatterDurations(), second.GetSplatterDurations());
    for (GLuint texture : first.GetSplatterTextures())
        EXPECT_NE(texture, 0u) << "every splatter texture is in the catalogue";
}

// Leaving with N while the drone is red puts the drone's own texture back into the shared material.
TEST_F(TavSceneGLTest, LeavingWhileRedRestoresTheDroneTexture)
{
    ResourceManager& resources = ResourceManager::GetInstance();
    const std::shared_ptr<Model>& drone = resources.GetModel("drone");
    ASSERT_TRUE(drone);
    HelloTavScene scene;
    scene.SeedRandomSources(SEED);
    SceneHarness harness(scene);
    harness.Begin();
    // Taken before the script changes the texture, so this is the drone's own one.
    const std::shared_ptr<Texture> before = scene.GetDroneTexture();
    ASSERT_TRUE(before);
    harness.AdvanceTo(45.0);
    ASSERT_EQ(scene.GetDroneTexture(), resources.GetTexture("DroneTexture/mainRed.jpg"));
    // Ends the scene while the red texture is still in the material, which is the case under test.
    harness.End();
    // A second object made from the same model shows what the shared material holds now, without
    // asking the scene that has just ended.
    GameModel* other = GameModel::Create(drone, false);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetGameMesh(0)->m_material->m_diffuseTexture, before);
    GameModel::Delete(other);
}

TEST_F(TavSceneGLTest, KeyPictures)
{
    HelloTavScene scene;
    scene.SeedRandomSources(SEED);
    // Created before the harness, so that messages from the scene's start are counted too.
    LogCapture log;
    SceneHarness harness(scene);
    harness.Begin();

    // Advances, draws, reads back and returns the frame. The clock runs forward, so the calls
    // below must keep their times in rising order.
    auto frameAt = [&](double t, const char* name)
    {
        harness.AdvanceTo(t);
        harness.Draw();
        std::vector<uint8_t> rgb = harness.ReadFrame();
        SceneHarness::DumpIfAsked(rgb, name);
        return rgb;
    };

    // The jar glows orange where it stands in the picture.
    {
        const std::vector<uint8_t> rgb = frameAt(12.0, "tav-12");
        Camera& camera = scene.GetDemoCamera();
        // Projects the jar by hand: dividing by w gives -1 to 1, and half of that plus a half
        // gives the share of the window, so 0 lands in the middle. Both axes start at the bottom
        // left, as in MeanLevel.
        const glm::vec4 clip = camera.GetProjectionMatrix() * camera.GetViewMatrix() * glm::vec4(JAR, 1.0f);
        const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * SceneHarness::WIDTH);
        const int y = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * SceneHarness::HEIGHT);
        // The margin of 40 pixels keeps the 30 x 30 square read below well inside the frame.
        ASSERT_GT(x, 40);
        ASSERT_LT(x, SceneHarness::WIDTH - 40);
        ASSERT_GT(y, 40);
        ASSERT_LT(y, SceneHarness::HEIGHT - 40);
        const Level jar = MeanLevel(rgb, x - 15, y - 15, 30, 30);
        const Level frame = FrameLevel(rgb);
        EXPECT_GT(jar.r, jar.b + 30.0) << "orange: red over blue";
        EXPECT_GT(jar.r, frame.r) << "brighter than the picture around it";
    }

    // The first splatter's left impact (at 290, 220 of its 1024 x 576 picture, from the top).
    const int impactX = 290 * SceneHarness::WIDTH / 1024 - 20;
    const int impactY = SceneHarness::HEIGHT - 220 * SceneHarness::HEIGHT / 576 - 20;
    const Level before = MeanLevel(frameAt(47.0, "tav-47"), impactX, impactY, 40, 40);
    const Level splatter = MeanLevel(frameAt(50.0, "tav-50"), impactX, impactY, 40, 40);
    EXPECT_GT(splatter.r, splatter.g + 40.0) << "blood over the picture";
    // Compares how red the spot is before and after, so a hangar wall that was reddish already
    // does not count as blood.
    EXPECT_GT(splatter.r - splatter.g, before.r - before.g + 30.0) << "the splatter reddens the picture";

    EXPECT_LT(FrameLevel(frameAt(54.5, "tav-54.5")).Mean(), 1.0) << "black";
    // The black layer fades out from 56 to 59 s, so at 58 s a third of it is left, and at 60 s it
    // is gone.
    const Level back = FrameLevel(frameAt(58.0, "tav-58"));
    const Level clear = FrameLevel(frameAt(60.0, "tav-60"));
    EXPECT_GT(back.Mean(), 1.0) << "fading back";
    EXPECT_LT(back.Mean(), clear.Mean()) << "still darker than after the fade";

    const std::vector<uint8_t> logo = frameAt(70.0, "tav-70");
    EXPECT_GT(FrameLevel(logo).Mean(), 5.0) << "the logo stands on black";
    EXPECT_LT(MeanLevel(logo, 0, 0, 20, 20).Mean(), 1.0) << "black around the logo";
    // The logo has faded out by 74 s while the black stays until 78 s.
    EXPECT_LT(FrameLevel(frameAt(76.0, "tav-76")).Mean(), 1.0) << "black after the logo";
    EXPECT_EQ(log.Count(LOG_ERROR), 0u) << log.Text();
    EXPECT_EQ(log.Count(LOG_WARNING), 0u) << log.Text();
}

// F9, F10 and F11 change the picture and change it back; Enter swaps in the free-fly camera.
TEST_F(TavSceneGLTest, KeysChangeThePicture)
{
    HelloTavScene scene;
    scene.SeedRandomSources(SEED);
    SceneHarness harness(scene);
    harness.Begin();
    const double step = 1.0 / 30.0;
    // One frame with the key down, one with it up: one press. Then a frame drawn without update.
    auto press = [&](int key)
    {
        // Both frames have a step of zero, so the clock stands still and the pictures before and
        // after differ by the key alone. The frame with the key up is needed so that the next call
        // counts as a new press.
        harness.SetKeysDown({key});
        harness.Frame(0.0, false);
        harness.SetKeysDown({});
        harness.Frame(0.0, false);
        harness.Draw();
        return harness.ReadFrame();
    };
    const struct
    {
        // Depth of field is tried at 5 s because at 20 s the script has it off and F10 would
        // change nothing.
        double t;
        int key;
        const char* what;
    } cases[] = {{5.0, GLFW_KEY_F10, "depth of field"},
                 {20.0, GLFW_KEY_F9, "SSAO"},
                 {20.0, GLFW_KEY_F11, "normal mapping"},
                 {20.0, SceneBase::KEY_CAMERA_TOGGLE, "free-fly camera"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        harness.AdvanceTo(c.t);
        harness.Draw();
        const std::vector<uint8_t> before = harness.ReadFrame();
        const std::vector<uint8_t> switched = press(c.key);
        const std::vector<uint8_t> back = press(c.key);
        // The switched picture must differ by more than 0.1 while the restored one may differ by
        // 0.05 at most, so a change that does not go back cannot pass.
        EXPECT_GT(MeanDifference(before, switched), 0.1);
        EXPECT_LT(MeanDifference(before, back), 0.05);
        harness.Frame(step, false);
    }
}

// Each model of the scene missing in turn: the scene plays to its end without an error.
TEST_F(TavSceneGLTest, PlaysWithEachModelMissing)
{
    const std::shared_ptr<Model> droneModel = ResourceManager::GetInstance().GetModel("drone");
    // Reads the drone's texture before any of the scenes play. The shared pointer is copied, so it
    // stays valid after the temporary model is deleted.
    const std::shared_ptr<Texture> droneTexture = [&]
    {
        GameModel* drone = GameModel::Create(droneModel, false);
        std::shared_ptr<Texture> texture = drone->GetGameMesh(0)->m_material->m_diffuseTexture;
        GameModel::Delete(drone);
        return texture;
    }();

    for (const char* missing : {"drone", "droneMG", "bigDoor", "smallDoor", "hangar", "hangar boxes", "hangar boxes2",
                                "dude", "tavGlas", "tavTav", "tavCap", "sphere"})
    {
        SCOPED_TRACE(missing);
        // Declared outside the inner block, so the scene and its harness are gone before the model
        // comes back.
        ModelHole hole(missing);
        {
            HelloTavScene scene;
            scene.SeedRandomSources(SEED);
            LogCapture log;
            SceneHarness harness(scene, 5.0, 0.25);
            harness.Begin();
            // The stops visit the script's different phases, among them the figure, the gun, the
            // firing, the splatters, the fade and the logo; 77.9 s is just before the overlay ends
            // at 78 s.
            for (double t : {3.0, 12.0, 34.0, 43.0, 46.0, 50.0, 58.0, 70.0, 77.9})
            {
                harness.AdvanceTo(t);
                harness.Draw();
            }
            // Ended while the log is still being captured, so errors on leaving count as well.
            harness.End();
            EXPECT_EQ(log.Count(LOG_ERROR), 0u) << log.Text();
            const std::string said = std::string("WARNING: HelloTavScene: model \"") + missing +
                                     "\" is missing; the scene goes on without it";
            // Exactly one such line: the gap must be reported, but not again in each frame.
            EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), said), 1) << log.Text();
        }
    }
    // After twelve scenes, played to the end with one model or another missing, the shared
    // material must still hold the drone's own texture.
    GameModel* drone = GameModel::Create(droneModel, false);
    EXPECT_EQ(drone->GetGameMesh(0)->m_material->m_diffuseTexture, droneTexture);
    GameModel::Delete(drone);
}

} // namespace
} // namespace tav
