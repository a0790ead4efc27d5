// The door scene played on the harness's simulated clock: its state at fixed scene times, the
// camera toggle after the cut, the signal cube in the picture, and the scene with each of its
// models missing in turn.
#include "assets/ResourceManager.h"
#include "demo/HelloDoorScene.h"
#include "demo/ModelCatalogue.h"
#include "effects/EditorComponent.h"
#include "engine/GlobalRegistry.h"
#include "engine/LogCapture.h"
#include "scene/AnimateNTimesMotion.h"
#include "scene/CubicBezierMotion.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/GameVertex.h"
#include "scene/LookAlongMoveDirectionMotion.h"
#include "scene/QuakeCamera.h"
#include "scene/ShadowCamera.h"
#include "scene/SinusYMotion.h"
#include "scene/StraightMotion.h"
#include "scene/TimedLookAtMotion.h"
#include "scene/UserDefinedMotion.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ModelHole.h"
#include "tests/support/Nearness.h"
#include "tests/support/SceneHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <typeinfo>

namespace tav
{
namespace
{

constexpr double START = 5.0; // the loop's elapsed time at the scene's Start
constexpr int KEY_ENTER = 294;

const glm::vec3 DRONE_START(-12.811636f, 1.701914f, 2.472523f);
const glm::vec3 DRONE_HOVER(22.808331f, 1.222817f, -22.005238f);
const glm::vec3 CAMERA_START(5.902927f, 15.422923f, 11.356472f);
const glm::vec3 CAMERA_PINNED(26.037275f, 3.016272f, -9.280490f);

// The drone's bob: 0.1 x sin(elapsed x pi), added after its path position in every frame.
float Bob(double sceneTime)
{
    return static_cast<float>(0.1 * std::sin((START + sceneTime) * 3.1415927));
}

class DoorSceneGLTest : public SceneTest
{
};

// One checkpoint of the timeline; every field that is set is checked.
struct Checkpoint
{
    double t;
    uint32_t positionalLights;
    uint32_t spotLights;
    std::optional<glm::vec3> drone;
    std::optional<glm::vec3> camera;
    std::optional<float> smallDoorX;
    std::optional<float> bigDoorX;
    std::optional<glm::vec3> startRoom;
    std::optional<glm::vec3> doorLight;
};

TEST_F(DoorSceneGLTest, StateFollowsTheTimeline)
{
    HelloDoorScene scene;
    scene.SeedRandomSources(17);
    LogCapture log;
    SceneHarness harness(scene, START);
    harness.Begin();

    const glm::vec3 red(1, 0, 0), green(0, 1, 0), origin(0.0f);
    // Worked out from the motion table: the Bezier curve's midpoint at 14 s is
    // 0.125 P0 + 0.375 P1 + 0.375 P2 + 0.125 P3; the camera's midpoint at 5.75 s; the doors'
    // EaseOutCubic at 31 s is 0.875 (small, 2 s) and 0.578125 (big, 4 s), at 33 s 1 and 0.984375.
    const std::vector<Checkpoint> table = {
        {0.1, 6, 0, DRONE_START, CAMERA_START, 0.0f, 0.0f, origin, red},
        {1.0, 5, 0, DRONE_START, CAMERA_START, {}, {}, {}, {}},
        {5.75, 5, 0, DRONE_START, glm::vec3(0.051473f, 14.338508f, 13.695392f), {}, {}, {}, {}},
        {10.5, 5, 0, {}, glm::vec3(-5.799981f, 13.254092f, 16.034311f), {}, {}, {}, {}},
        {10.7, 5, 1, {}, {}, {}, {}, {}, {}},
        {14.0, 5, 1, glm::vec3(17.429370f, 0.626921f, -7.893505f), {}, {}, {}, {}, {}},
        {20.5, 5, 1, DRONE_HOVER, {}, {}, {}, origin, red},
        {22.0, 5, 1, DRONE_HOVER, CAMERA_PINNED, 0.0f, 0.0f, glm::vec3(0.0f, 0.0f, -1.027916f), red},
        {25.0, 5, 1, DRONE_HOVER, CAMERA_PINNED, {}, {}, {}, red},
        {29.9, 5, 1, {}, {}, 0.0f, 0.0f, {}, red},
        {30.05, 5, 1, {}, {}, {}, {}, {}, green},
        {31.0, 5, 1, DRONE_HOVER, CAMERA_PINNED, 0.875f * 1.810621f, 0.578125f * -4.291836f, {}, green},
        {33.0, 5, 1, {}, {}, 1.810621f, 0.984375f * -4.291836f, {}, {}},
        {36.0, 5, 1, {}, CAMERA_PINNED, 1.810621f, -4.291836f, glm::vec3(0.0f, 0.0f, -1.027916f), green},
        {38.5, 5, 1, glm::vec3(29.950511f, 1.847007f, -26.688521f), {}, {}, {}, {}, {}},
    };

    for (const Checkpoint& c : table)
    {
        harness.AdvanceTo(c.t);
        const std::string at = "t = " + std::to_string(c.t);
        const LightData lights = scene.MakeLightData(harness.Time());
        EXPECT_EQ(lights.m_numDirLights, 1u) << at;
        // Four ceiling lights and the door light; the flash light joins while the flash is lit
        // (the first 0.15 s, then briefly every 2 s or so).
        const bool flash = scene.IsFlashLit(harness.Time());
        if (c.t < 1.5)
        {
            EXPECT_EQ(flash, c.positionalLights == 6) << at;
        }
        EXPECT_EQ(lights.m_numPosLights, flash ? 6u : 5u) << at;
        EXPECT_EQ(lights.m_numSpotLights, c.spotLights) << at;
        // The directional light casts the only shadow: no spot shadow map in this scene.
        EXPECT_EQ(lights.m_dirLightShadow.m_enabled, 1) << at;
        EXPECT_EQ(lights.m_spotLightShadow0.m_enabled, 0) << at;
        EXPECT_EQ(lights.m_spotLightShadow1.m_enabled, 0) << at;

        GameModel* drone = scene.GetDrone();
        ASSERT_NE(drone, nullptr);
        const glm::vec3 dronePosition(drone->GetTransform()[3]);
        if (c.drone)
            ExpectNear(dronePosition, *c.drone + glm::vec3(0.0f, Bob(c.t), 0.0f), 2e-3f, "drone, " + at);
        // The focus rides 3.25 above the drone along its up direction (before the bob is added).
        EXPECT_NEAR(glm::distance(glm::vec3(scene.GetFocusObject().GetTransform()[3]), dronePosition), 3.25f, 0.11f)
            << at;
        if (c.camera)
            ExpectNear(scene.GetDemoCamera().GetWorldPosition(), *c.camera, 2e-3f, "camera, " + at);
        if (c.smallDoorX)
            ExpectNear(scene.GetSmallDoor()->m_position, glm::vec3(*c.smallDoorX, 0, 0), 1e-4f, "small door, " + at);
        if (c.bigDoorX)
            ExpectNear(scene.GetBigDoor()->m_position, glm::vec3(*c.bigDoorX, 0, 0), 1e-4f, "big door, " + at);
        if (c.startRoom)
            ExpectNear(scene.GetStartRoom()->m_position, *c.startRoom, 1e-6f, "start room, " + at);
        if (c.doorLight)
        {
            ExpectNear(scene.GetDoorLight().m_diffuse, *c.doorLight, 0.0f, "door light diffuse, " + at);
            ExpectNear(scene.GetDoorLight().m_specular, *c.doorLight, 0.0f, "door light specular, " + at);
        }
        if (c.spotLights == 1)
        {
            // The spotlight rides on the drone's front lamp and shines forwards.
            Spotlight& spot = scene.GetSpotlight();
            EXPECT_LT(glm::distance(spot.GetWorldPosition(), dronePosition), 4.0f) << at;
            EXPECT_GT(glm::dot(spot.GetLookDirection(), drone->GetLookDirection()), 0.5f) << at;
        }
    }

    // After the cut the start room stands turned half round behind door B.
    const glm::mat4& turned = scene.GetStartRoom()->m_rotation;
    EXPECT_NEAR(turned[0][0], -0.999988f, 1e-6f);
    EXPECT_NEAR(turned[2][2], -0.999988f, 1e-6f);
    EXPECT_EQ(log.Count(LOG_ERROR), 0u) << log.Text();
    EXPECT_EQ(log.Count(LOG_WARNING), 0u) << log.Text();
}

TEST_F(DoorSceneGLTest, ScriptHasItsFourteenMotionsInOrder)
{
    HelloDoorScene scene;
    SceneHarness harness(scene, START);
    harness.Begin();

    const std::vector<const std::type_info*> kinds = {&typeid(StraightMotion),
                                                      &typeid(TimedLookAtMotion),
                                                      &typeid(StraightMotion),
                                                      &typeid(CubicBezierMotion),
                                                      &typeid(StraightMotion),
                                                      &typeid(StraightMotion),
                                                      &typeid(LookAlongMoveDirectionMotion),
                                                      &typeid(UserDefinedMotion),
                                                      &typeid(StraightMotion),
                                                      &typeid(TimedLookAtMotion),
                                                      &typeid(SinusYMotion),
                                                      &typeid(AnimateNTimesMotion),
                                                      &typeid(StraightMotion),
                                                      &typeid(StraightMotion)};
    const auto& motions = scene.GetMotions();
    ASSERT_EQ(motions.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(typeid(*motions[i]), *kinds[i]) << "motion " << i + 1;

    // The fin clip at double speed: from 23 s for half of its length.
    auto* fin = dynamic_cast<AnimateNTimesMotion*>(motions[11].get());
    ASSERT_NE(fin, nullptr);
    const double rud = scene.GetDrone()->GetClipDuration(MakeFourCC("rud"));
    EXPECT_GT(rud, 0.0);
    EXPECT_DOUBLE_EQ(fin->m_startTime, START + 23.0);
    EXPECT_NEAR(fin->m_endTime, START + 23.0 + rud * 0.5, 1e-9);
    // The doors ease with the scene's cubic ease-out and start from their places at Start.
    auto* smallDoor = dynamic_cast<StraightMotion*>(motions[12].get());
    ASSERT_NE(smallDoor, nullptr);
    EXPECT_EQ(smallDoor->GetTarget(), scene.GetSmallDoor());
    EXPECT_FLOAT_EQ(smallDoor->m_easing(0.5), 0.875f);
    EXPECT_EQ(smallDoor->m_from, glm::vec3(0.0f));
    EXPECT_EQ(motions[13]->GetTarget(), scene.GetBigDoor());
}

// Every bone matrix of every mesh of the model, in order.
std::vector<glm::mat4> Pose(const GameModel& model)
{
    std::vector<glm::mat4> pose;
    for (GameMesh* mesh : model.GetGameMeshes())
        if (mesh->HasBoneMatrices())
            pose.insert(pose.end(), mesh->m_boneMatrices.begin(), mesh->m_boneMatrices.end());
    return pose;
}

TEST_F(DoorSceneGLTest, DronePlaysItsFinClipOnceFromTwentyThreeSeconds)
{
    HelloDoorScene scene;
    SceneHarness harness(scene, START);
    harness.Begin();
    const GameModel& drone = *scene.GetDrone();
    // Posed by 'sud' at 0.5 s in Start and held until the fin clip starts.
    const std::vector<glm::mat4> posed = Pose(drone);
    harness.AdvanceTo(22.5);
    EXPECT_EQ(Pose(drone), posed);
    harness.AdvanceTo(24.0);
    const std::vector<glm::mat4> playing = Pose(drone);
    EXPECT_NE(playing, posed);
    harness.AdvanceTo(25.0);
    EXPECT_NE(Pose(drone), playing);
    // Played once at double speed: over before 23 + 9.56 / 2 = 27.78 s, its last pose kept.
    harness.AdvanceTo(29.0);
    const std::vector<glm::mat4> ended = Pose(drone);
    harness.AdvanceTo(33.0);
    EXPECT_EQ(Pose(drone), ended);
}

TEST_F(DoorSceneGLTest, EditorListsTheSceneObjectsInOrder)
{
    HelloDoorScene scene;
    SceneHarness harness(scene, START);
    harness.Begin();
    ASSERT_NE(scene.GetEditor(), nullptr);
    std::vector<std::string> names;
    for (GameObject* object : scene.GetEditor()->GetObjects())
        names.push_back(object->m_name);
    const std::vector<std::string> expected = {"Demo Cam",
                                               "Quake Cam",
                                               "Door Light",
                                               "Focus GameObject",
                                               "Spotlight",
                                               "spotLight ShadowCamera(0)",
                                               "Directional Light",
                                               "dirLight ShadowCamera(0)",
                                               "Hallway",
                                               "Startraum",
                                               "small door",
                                               "big door",
                                               "Drone",
                                               "Drone look helper",
                                               "posLight1",
                                               "posLight2",
                                               "posLight3",
                                               "posLight4",
                                               "posLight5",
                                               "posLight6",
                                               "smoke1",
                                               "smoke2"};
    EXPECT_EQ(names, expected);
    // The spotlight's shadow camera is listed, though this scene renders no spot shadow map.
    EXPECT_EQ(scene.GetEditor()->GetObjects()[5], static_cast<GameObject*>(scene.GetSpotlight().GetShadowCamera(0)));
}

TEST_F(DoorSceneGLTest, DemoCameraStaysPinnedWhileTheFreeFlyCameraIsActive)
{
    HelloDoorScene scene;
    SceneHarness harness(scene, START);
    harness.Begin();
    harness.AdvanceTo(21.5);

    auto press = [&harness]
    {
        harness.SetKeysDown({KEY_ENTER});
        harness.Frame(1.0 / 30.0, false);
        harness.SetKeysDown({});
        harness.Frame(1.0 / 30.0, false);
    };
    press();
    EXPECT_EQ(scene.GetActiveCamera(), scene.GetQuakeCamera());
    harness.AdvanceTo(24.0);
    press();
    ASSERT_EQ(scene.GetActiveCamera(), &scene.GetDemoCamera());
    ExpectNear(scene.GetDemoCamera().GetWorldPosition(), CAMERA_PINNED, 1e-5f, "pinned camera");
    const glm::vec3 look = scene.GetDemoCamera().GetLookDirection();
    ExpectNear(look, glm::vec3(-0.212327f, 0.280499f, -0.936076f), 1e-4f, "pinned look direction");
}

TEST_F(DoorSceneGLTest, CompositionFollowsTheDepthOfFieldSwitchAlone)
{
    HelloDoorScene scene;
    SceneHarness harness(scene, START);
    harness.Begin();
    GlobalRegistry& registry = GlobalRegistry::GetInstance();
    for (double t : {5.0, 25.0, 40.0})
    {
        harness.AdvanceTo(t);
        registry.m_dofEnabled = true;
        harness.Draw();
        EXPECT_EQ(scene.GetLastComposition(), Composition::DofAndHeat) << "t " << t;
        registry.m_dofEnabled = false;
        harness.Draw();
        EXPECT_EQ(scene.GetLastComposition(), Composition::HeatDistortion) << "t " << t;
    }
    registry.m_dofEnabled = true;
}

double Difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
    return sum / static_cast<double>(a.size());
}

TEST_F(DoorSceneGLTest, EffectKeysChangeThePicture)
{
    HelloDoorScene scene;
    scene.SeedRandomSources(17);
    SceneHarness harness(scene, START);
    harness.Begin();
    harness.AdvanceTo(25.0);
    // Twice: the mirror pass runs before the shadow pass and reads the previous frame's map.
    harness.Draw();
    harness.Draw();
    const std::vector<uint8_t> reference = harness.ReadFrame();

    // F9 SSAO, F10 depth of field, F11 normal mapping (2.7 key codes); each press switches one
    // effect off, the next one back on. The room lies between 9 and 20 units out with the focus
    // at some 13: the lens blurs only the sky in the windows, by about a pixel and a half.
    const std::map<int, double> least = {{266, 0.2}, {267, 0.02}, {268, 0.2}};
    for (const auto& [key, change] : least)
    {
        harness.SetKeysDown({key});
        harness.Frame(0.0, false);
        harness.SetKeysDown({});
        harness.Frame(0.0, false);
        harness.Draw();
        const std::vector<uint8_t> switched = harness.ReadFrame();
        SceneHarness::DumpIfAsked(switched, "door-25-key" + std::to_string(key));
        EXPECT_GT(Difference(reference, switched), change) << "key " << key;

        harness.SetKeysDown({key});
        harness.Frame(0.0, false);
        harness.SetKeysDown({});
        harness.Frame(0.0, false);
        harness.Draw();
        EXPECT_LT(Difference(reference, harness.ReadFrame()), 0.05) << "key " << key << " pressed again";
    }
    GlobalRegistry& registry = GlobalRegistry::GetInstance();
    EXPECT_TRUE(registry.m_ssaoEnabled);
    EXPECT_TRUE(registry.m_dofEnabled);
    EXPECT_TRUE(registry.m_normalMappingEnabled);
}

// The mean colour of a small square of the frame around pixel (x, y), y counted from the bottom.
glm::vec3 MeanColour(const std::vector<uint8_t>& rgb, int x, int y, int half)
{
    glm::vec3 sum(0.0f);
    int n = 0;
    for (int yy = y - half; yy <= y + half; ++yy)
        for (int xx = x - half; xx <= x + half; ++xx)
        {
            if (xx < 0 || yy < 0 || xx >= SceneHarness::WIDTH || yy >= SceneHarness::HEIGHT)
                continue;
            const size_t i = 3 * (static_cast<size_t>(yy) * SceneHarness::WIDTH + xx);
            sum += glm::vec3(rgb[i], rgb[i + 1], rgb[i + 2]);
            ++n;
        }
    return n ? sum / static_cast<float>(n) : sum;
}

TEST_F(DoorSceneGLTest, SignalCubeShowsRedThenGreenInThePinnedView)
{
    HelloDoorScene scene;
    scene.SeedRandomSources(17);
    SceneHarness harness(scene, START);
    harness.Begin();

    struct Shot
    {
        double t;
        bool green;
    };
    for (const Shot& shot :
         {Shot{22.0, false}, Shot{25.0, false}, Shot{31.0, true}, Shot{36.0, true}, Shot{40.0, true}})
    {
        harness.AdvanceTo(shot.t);
        harness.Draw();
        const std::vector<uint8_t> frame = harness.ReadFrame();
        SceneHarness::DumpIfAsked(frame, "door-" + std::to_string(static_cast<int>(shot.t)));

        Camera& camera = scene.GetDemoCamera();
        const glm::vec4 clip = camera.GetProjectionMatrix() * camera.GetViewMatrix() *
                               glm::vec4(glm::vec3(scene.GetSignalCube()->GetTransform()[3]), 1.0f);
        ASSERT_GT(clip.w, 0.0f);
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        ASSERT_LT(std::abs(ndc.x), 0.95f) << "the cube is in view";
        ASSERT_LT(std::abs(ndc.y), 0.95f) << "the cube is in view";
        const int x = static_cast<int>((ndc.x * 0.5f + 0.5f) * SceneHarness::WIDTH);
        const int y = static_cast<int>((ndc.y * 0.5f + 0.5f) * SceneHarness::HEIGHT);
        const glm::vec3 c = MeanColour(frame, x, y, 2);
        if (shot.green)
            EXPECT_GT(c.g, c.r + 60.0f) << "t " << shot.t << " colour " << c.r << " " << c.g << " " << c.b;
        else
            EXPECT_GT(c.r, c.g + 60.0f) << "t " << shot.t << " colour " << c.r << " " << c.g << " " << c.b;
    }
}

TEST_F(DoorSceneGLTest, PictureShowsTheSetWithTheSpotlight)
{
    HelloDoorScene scene;
    scene.SeedRandomSources(17);
    SceneHarness harness(scene, START);
    harness.Begin();
    harness.AdvanceTo(14.0);
    harness.Draw();
    const std::vector<uint8_t> lit = harness.ReadFrame();
    SceneHarness::DumpIfAsked(lit, "door-14");

    // Not one colour, and not the composition's green clear.
    double mean = 0.0;
    for (uint8_t v : lit)
        mean += v;
    mean /= static_cast<double>(lit.size());
    double variance = 0.0;
    for (uint8_t v : lit)
        variance += (v - mean) * (v - mean);
    EXPECT_GT(variance / static_cast<double>(lit.size()), 25.0);
    EXPECT_GT(mean, 10.0);

    // Without the spotlight the frame is darker where the lamp shines.
    scene.GetSpotlight().m_diffuse = glm::vec3(0.0f);
    scene.GetSpotlight().m_specular = glm::vec3(0.0f);
    harness.Draw();
    const std::vector<uint8_t> unlit = harness.ReadFrame();
    double sumLit = 0.0, sumUnlit = 0.0;
    for (size_t i = 0; i < lit.size(); ++i)
    {
        sumLit += lit[i];
        sumUnlit += unlit[i];
    }
    EXPECT_GT(sumLit, sumUnlit * 1.002) << "the spotlight adds light to the frame";
}

// The scene with one of its models taken out of the ResourceManager (or "hallway windows"
// replaced by a model with fewer than three meshes) plays to its end and draws.
TEST_F(DoorSceneGLTest, SceneGoesOnWithoutAnyOfItsModels)
{
    struct Case
    {
        std::string missing;
        std::string replacement; ///< registered under the missing key instead ("" for none)
    };
    const std::vector<Case> cases = {{"hallway", ""}, {"hallway windows", ""}, {"startRaum", ""},
                                     {"bigDoor", ""}, {"smallDoor", ""},       {"drone", ""},
                                     {"sphere", ""},  {"companion cube", ""},  {"hallway windows", "sphere"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.missing + (c.replacement.empty() ? " missing" : " replaced by " + c.replacement));
        ModelHole hole(c.missing, c.replacement);
        LogCapture log;
        {
            HelloDoorScene scene;
            scene.SeedRandomSources(17);
            SceneHarness harness(scene, START, 0.25);
            harness.Begin();
            for (double t : {5.0, 14.0, 22.0, 31.0, 41.9})
            {
                harness.AdvanceTo(t);
                harness.Draw();
            }
            const std::vector<uint8_t> frame = harness.ReadFrame();
            double sum = 0.0;
            for (uint8_t v : frame)
                sum += v;
            EXPECT_GT(sum / static_cast<double>(frame.size()), 5.0) << "the frame is drawn";
            if (c.missing == "hallway windows")
            {
                EXPECT_EQ(scene.GetPlanarMirror(), nullptr);
            }
            if (c.missing == "drone")
            {
                EXPECT_EQ(scene.GetSpotlightVertex(), nullptr);
                EXPECT_EQ(scene.MakeLightData(harness.Time()).m_numSpotLights, 0u);
            }
            harness.End();
        }
        EXPECT_TRUE(log.Contains("\"" + c.missing + "\"")) << log.Text();
        if (!c.replacement.empty())
        {
            // One fault, one line: the windows that cannot make a plane are named once, as a warning.
            EXPECT_EQ(log.Count(LOG_WARNING), 1u) << log.Text();
            EXPECT_EQ(log.Count(LOG_ERROR), 0u) << log.Text();
            EXPECT_TRUE(log.Contains("HelloDoorScene: \"hallway windows\" has ")) << log.Text();
            EXPECT_TRUE(log.Contains("the mirror plane needs 3; the windows mirror nothing")) << log.Text();
        }
    }
}

} // namespace
} // namespace tav
