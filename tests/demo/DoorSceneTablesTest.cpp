// The door scene's lists as it configures them, compared with tables typed from its script: the
// time windows of its frame, the model lists of every pass, the editor's objects, the motion
// list, the lights of the frame at chosen times (as the scene makes them and as each pass
// received them in the frame drawn), what each pass is given in a frame, and the motions a
// quarter of the way in (where the doors' cubic ease-out and linear differ).
#include "assets/RenderTexture.h"
#include "demo/HelloDoorScene.h"
#include "demo/SceneObjects.h"
#include "engine/FourCC.h"
#include "engine/GlobalRegistry.h"
#include "scene/GameModel.h"
#include "scene/QuakeCamera.h"
#include "scene/ShadowCamera.h"
#include "tests/support/EditorRows.h"
#include "tests/support/HallwayRows.h"
#include "tests/support/LightRows.h"
#include "tests/support/MotionRows.h"
#include "tests/support/PassInputs.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/SceneTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace tav
{
namespace
{

// Builds the door scene afresh in each test, steps it through a harness to chosen scene times, and
// compares its lists, its objects' positions and the inputs its passes recorded with rows typed by
// hand. Tests that use a harness call Begin before they read the scene, then AdvanceTo, and Draw
// where passes are examined. Times in the rows are scene seconds, while flash light, bob and
// distortion follow the loop's clock, which is ahead by the value below. Run counts must be taken
// before Draw, because the passes' records change in place.
constexpr double START = 5.0; // the loop's elapsed time at the scene's Start
const TimeWindow ALWAYS = TimeWindow::Always();

// The drone's path in order: DRONE_START, CURVE_P1, CURVE_P2 and HOVER are the four points of its
// Bezier curve, and HOVER is also where the flight to EXIT begins. Changing HOVER therefore moves
// the expected position in both drone checkpoints.
const glm::vec3 DRONE_START(-12.811636f, 1.701914f, 2.472523f);
const glm::vec3 CURVE_P1(26.894085f, 0.191136f, 3.192393f);
const glm::vec3 CURVE_P2(16.252003f, 0.505745f, -17.730835f);
const glm::vec3 HOVER(22.808331f, 1.222817f, -22.005238f);
const glm::vec3 EXIT(37.092690f, 2.471196f, -31.371803f);
const glm::vec3 CAMERA_START(5.902927f, 15.422923f, 11.356472f);
const glm::vec3 CAMERA_END(-5.799981f, 13.254092f, 16.034311f);
const glm::vec3 LOOK_TARGET_START(-24.863050f, 14.947323f, -30.223963f);
// An offset from DRONE_START, unlike its neighbours, which are positions. The look target ends at
// their sum, about (-1.918, 1.287, 2.668).
const glm::vec3 LOOK_TARGET_AHEAD(10.893440f, -0.414467f, 0.195026f);
const glm::vec3 SIGNAL_CUBE(27.369671f, 12.837181f, -25.306057f);

// Adds nothing to SceneTest; it gives these tests a suite name of their own while keeping the
// shared set-up and tear-down.
class DoorSceneTablesTest : public SceneTest
{
};

/// The passes Draw hands the frame's light list: the mirror, the main pass's three groups and the
/// smoke.
RecordedRuns LitPasses(const HelloDoorScene& scene)
{
    // The rows hold addresses of the passes' own records, so a table made before Draw shows what
    // arrived during it. The scene must outlive the returned object.
    return RecordedRuns({{"mirror pass", &scene.GetMirrorPass().GetReceived()},
                         {"drone pass", &scene.GetDronePass().GetReceived()},
                         {"set pass", &scene.GetSetPass().GetReceived()},
                         {"start-room pass", &scene.GetStartRoomPass().GetReceived()},
                         {"particle pass", &scene.GetParticlePass().GetReceived()}});
}

TEST_F(DoorSceneTablesTest, WindowsOfTheFrame)
{
    HelloDoorScene scene;
    // The two windows treat their bound differently: at exactly 10.6 the spotlight is still dark,
    // while at exactly 30.0 the cube is already green. Swapping After and From would move a change
    // by one instant, which the colour checks at 29.9 and 30.0 below would show for the cube.
    EXPECT_EQ(HelloDoorScene::SPOTLIGHT_LIT, TimeWindow::After(10.6));
    EXPECT_EQ(HelloDoorScene::SIGNAL_CUBE_GREEN, TimeWindow::From(30.0));
    EXPECT_EQ(HelloDoorScene::SignalCubeColor(29.9), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(HelloDoorScene::SignalCubeColor(30.0), glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(scene.GetCompositionPass().GetSettings().dofWindow, ALWAYS);
    EXPECT_FALSE(scene.GetCompositionPass().GetSettings().plainCopy);
}

TEST_F(DoorSceneTablesTest, ModelListsOfEveryPass)
{
    HelloDoorScene scene;
    SceneHarness harness(scene, START);
    harness.Begin();
    ExpectDroneInHallwayPasses(scene);
    ExpectModelList(scene.GetSignalCubePass().GetModels(), {{"companion cube", ALWAYS}}, "signal cube");
    // The window list is identified by its name in the catalogue, so this row does not repeat the
    // list's contents.
    EXPECT_EQ(CatalogueName(scene.GetWindowPass().GetWindows()), "hallway windows");
}

TEST_F(DoorSceneTablesTest, EditorListInOrder)
{
    HelloDoorScene scene;
    SceneHarness harness(scene, START);
    harness.Begin();
    ASSERT_NE(scene.GetEditor(), nullptr);
    // A row pairs a label with the address of the object behind it, so a right label on the wrong
    // object fails too. The labels can mislead: "Door Light" is the signal cube, while the light
    // itself is listed as "posLight5" and the flash light as "posLight6".
    ExpectEditorList(*scene.GetEditor(),
                     {{"Demo Cam", &scene.GetDemoCamera()},
                      {"Quake Cam", scene.GetQuakeCamera()},
                      {"Door Light", scene.GetSignalCube()},
                      {"Focus GameObject", &scene.GetFocusObject()},
                      {"Spotlight", &scene.GetSpotlight()},
                      {"spotLight ShadowCamera(0)", scene.GetSpotlight().GetShadowCamera(0)},
                      {"Directional Light", &scene.GetDirectionalLight()},
                      {"dirLight ShadowCamera(0)", scene.GetDirectionalLight().GetShadowCamera(0)},
                      {"Hallway", scene.GetHallway()},
                      {"Startraum", scene.GetStartRoom()},
                      {"small door", scene.GetSmallDoor()},
                      {"big door", scene.GetBigDoor()},
                      {"Drone", scene.GetDrone()},
                      {"Drone look helper", &scene.GetDroneLookTarget()},
                      {"posLight1", &scene.GetPosLight1()},
                      {"posLight2", &scene.GetPosLight2()},
                      {"posLight3", &scene.GetPosLight3()},
                      {"posLight4", &scene.GetPosLight4()},
                      {"posLight5", &scene.GetDoorLight()},
                      {"posLight6", &scene.GetFlashLight()},
                      {"smoke1", &scene.GetSmoke1()},
                      {"smoke2", &scene.GetSmoke2()}},
                     "editor");
}

TEST_F(DoorSceneTablesTest, MotionListInOrder)
{
    HelloDoorScene scene;
    SceneHarness harness(scene, START);
    harness.Begin();
    const GameModel* drone = scene.GetDrone();
    ASSERT_NE(drone, nullptr);
    const GameObject* lookTarget = &scene.GetDroneLookTarget();
    const GameObject* camera = &scene.GetDemoCamera();
    // The clip's length comes from the loaded model, so the row that uses it follows the asset.
    // One play at speed 2 takes half the length: a clip of 3 s would run from 23.0 to 24.5.
    const double rud = drone->GetClipDuration(MakeFourCC("rud"));
    // A clip of zero length would give the 'rud' row an empty time window, so the test stops here
    // before comparing against it.
    ASSERT_GT(rud, 0.0);

    // Times count from the scene start passed in. The drone's four path motions join end to end at
    // 8, 20 and 35 s, so changing one end means changing the next start. Rows with {} for their
    // times state no window. The last argument gives the door easing function a printable name, so
    // that it can be compared with the text in the rows.
    ExpectMotionList(scene.GetMotions(), scene.GetSceneStartTime(),
                     {
                         {"StraightMotion", lookTarget, 4.0, 8.0, "linear"},
                         {"TimedLookAtMotion", drone, 4.0, 8.0, "", lookTarget},
                         {"StraightMotion", drone, 0.0, 8.0, "linear"},
                         {"CubicBezierMotion", drone, 8.0, 20.0, "linear"},
                         {"StraightMotion", drone, 20.0, 35.0, "linear"},
                         {"StraightMotion", drone, 35.0, 42.0, "linear"},
                         {"LookAlongMoveDirectionMotion", drone, {}, {}, "", nullptr, "last 24 positions"},
                         {"UserDefinedMotion", nullptr, {}, {}, ""},
                         {"StraightMotion", camera, 1.5, 10.0, "linear"},
                         {"TimedLookAtMotion", camera, 0.0, 20.0, "", &scene.GetFocusObject()},
                         {"SinusYMotion", drone, {}, {}, "", nullptr, "from 0, 3.141593 rad/s, amplitude 0.1"},
                         {"AnimateNTimesMotion", drone, 23.0, 23.0 + rud * 0.5, "", nullptr, "'rud' x1 speed 2"},
                         {"StraightMotion", scene.GetSmallDoor(), 30.0, 32.0, "EaseOutCubic"},
                         {"StraightMotion", scene.GetBigDoor(), 30.0, 34.0, "EaseOutCubic"},
                     },
                     "motions", {{&HelloDoorScene::EaseOutCubic, "EaseOutCubic"}});
}

// Where the script puts its objects a quarter of the way through a motion: linear motions and
// the cubic curve at 0.25, the doors at 1 - 0.75^3 = 0.578125.
TEST_F(DoorSceneTablesTest, MotionsAQuarterOfTheWayIn)
{
    HelloDoorScene scene;
    // A fixed seed makes the run repeatable wherever the scene draws random numbers.
    scene.SeedRandomSources(17);
    SceneHarness harness(scene, START);
    harness.Begin();
    ASSERT_NE(scene.GetDrone(), nullptr);
    ASSERT_NE(scene.GetSmallDoor(), nullptr);
    ASSERT_NE(scene.GetBigDoor(), nullptr);
    const float easeOutCubic = 0.578125f;
    // Ties the typed factor to the scene's own easing first, so a changed curve fails here and not
    // as two puzzling door positions.
    ASSERT_FLOAT_EQ(HelloDoorScene::EaseOutCubic(0.25), easeOutCubic);
    // The drone bobs by 0.1 sin(pi elapsed) on top of its path.
    auto bob = [](double t) { return DroneBob(START, t); };
    // The cubic curve at u = 0.25: weights 27/64, 27/64, 9/64, 1/64.
    const glm::vec3 curveAtQuarter =
        0.421875f * DRONE_START + 0.421875f * CURVE_P1 + 0.140625f * CURVE_P2 + 0.015625f * HOVER;
    // The target's path ends relative to the drone's starting point, not to where the drone is
    // when that motion runs.
    const glm::vec3 lookTargetTo = DRONE_START + LOOK_TARGET_AHEAD;

    struct Checkpoint
    {
        double t;
        const char* what;
        // A function rather than a value, because the table is built before the scene is advanced;
        // the position has to be read once the checkpoint's time is reached.
        std::function<glm::vec3()> actual;
        glm::vec3 expected;
    };
    auto camera = [&scene] { return WorldPosition(scene.GetDemoCamera()); };
    auto drone = [&scene] { return WorldPosition(*scene.GetDrone()); };
    auto lookTarget = [&scene] { return WorldPosition(scene.GetDroneLookTarget()); };
    // The doors move in the hallway's space: their local positions.
    auto smallDoor = [&scene] { return scene.GetSmallDoor()->m_position; };
    auto bigDoor = [&scene] { return scene.GetBigDoor()->m_position; };
    // Times are start plus a quarter of the length: camera 1.5 + 8.5/4 = 3.625, look target 4 +
    // 4/4 = 5, curve 8 + 12/4 = 11, small door 30 + 2/4 = 30.5, big door 30 + 4/4 = 31, exit 35 +
    // 7/4 = 36.75. They rise from row to row, since one scene is advanced through them in turn. A
    // motion whose window changes needs its time here changed as well.
    const std::vector<Checkpoint> table = {
        {3.625, "camera", camera, CAMERA_START + 0.25f * (CAMERA_END - CAMERA_START)},
        {5.0, "look target", lookTarget, LOOK_TARGET_START + 0.25f * (lookTargetTo - LOOK_TARGET_START)},
        {11.0, "drone on its curve", drone, curveAtQuarter + bob(11.0)},
        {30.5, "small door (eased)", smallDoor, glm::vec3(easeOutCubic * 1.810621f, 0.0f, 0.0f)},
        {31.0, "big door (eased)", bigDoor, glm::vec3(easeOutCubic * -4.291836f, 0.0f, 0.0f)},
        {36.75, "drone flying off", drone, HOVER + 0.25f * (EXIT - HOVER) + bob(36.75)},
    };
    for (const Checkpoint& c : table)
    {
        harness.AdvanceTo(c.t);
        // The tolerance is small enough to tell the cases apart. The small door is expected at x =
        // 1.047, where linear motion would give 0.453. At 36.75 the loop's clock is near 41.75, so
        // the bob is about 0.1 sin(41.75 pi) = -0.071, and leaving it out would fail. At 11 the
        // clock is near 16 and the bob is almost zero.
        ExpectNear(c.actual(), c.expected, 2e-3f, std::string(c.what) + " at t " + std::to_string(c.t));
    }
}

TEST_F(DoorSceneTablesTest, LightsOfTheFrameInOrder)
{
    HelloDoorScene scene;
    SceneHarness harness(scene, START);
    harness.Begin();

    const std::vector<LightRow> ceilings = {CeilingLightRow(glm::vec3(28.665071f, 8.473698f, -13.206421f)),
                                            CeilingLightRow(glm::vec3(-4.356562f, 8.586963f, 17.318775f)),
                                            CeilingLightRow(glm::vec3(6.611166f, 8.523857f, 7.087483f)),
                                            CeilingLightRow(glm::vec3(17.657349f, 8.473698f, -3.062068f))};
    // Builds the expected point lights in the scene's order: the four ceiling lights, the door
    // light, then the flash light if lit. The flash row goes last, so its coming and going does
    // not shift the others.
    auto withDoorLight = [&](const glm::vec3& colour, bool flash)
    {
        // A copy, so rows added for one time do not pile up in the shared ceiling list.
        std::vector<LightRow> rows = ceilings;
        rows.push_back(LightRow{colour, colour, SIGNAL_CUBE, 0.01f, 0.04f});
        if (flash)
            rows.push_back(FlashLightRow());
        return rows;
    };
    const glm::vec3 red(1.0f, 0.0f, 0.0f);
    const glm::vec3 green(0.0f, 1.0f, 0.0f);
    const std::vector<LightRow> sun = {LightRow{glm::vec3(0.8f), glm::vec3(0.8f)}};
    const std::vector<LightRow> spot = {LightRow{glm::vec3(1.0f), glm::vec3(1.0f), {}, 0.01f, 0.0001f}};
    const glm::vec3 ambient(0.04f);

    struct At
    {
        double t;
        glm::vec3 doorLight;
        bool spotlight;
    };
    // The door light turns green after 30 s; the spotlight shines after 10.6 s; the flash light
    // is in the list while less than 0.15 s have passed since the flash timer's last restart.
    const std::vector<At> table = {{0.05, red, false}, {5.0, red, false},   {10.5, red, false}, {10.7, red, true},
                                   {29.9, red, true},  {30.1, green, true}, {41.0, green, true}};
    // The times sit in pairs around the changes: 10.5 and 10.7 around the spotlight's 10.6, 29.9
    // and 30.1 around the door light's 30.
    for (const At& at : table)
    {
        harness.AdvanceTo(at.t);
        // Worked out from the scene's own timer, since the table does not say when the flash
        // restarts. Both values are on the loop's clock: a timer of 10.0 gives a flash row at
        // elapsed 10.1 and none at 10.2. It must be read after AdvanceTo, because updating the
        // scene can restart the timer.
        const bool flash = harness.Time().elapsed - scene.GetFlashTimer() < 0.15;
        // Exact comparison works because the row holds this same literal. The check makes sure at
        // least one row really covers the lit flash.
        if (at.t == 0.05)
        {
            EXPECT_TRUE(flash) << "the flash timer restarts in the scene's first update";
        }
        // Before the spotlight shines its list is expected to be empty, not to hold a light with
        // no brightness.
        const LightTable expected = {
            ambient, sun,  withDoorLight(at.doorLight, flash), at.spotlight ? spot : std::vector<LightRow>{},
            true,    false};
        const std::string when = "lights at t " + std::to_string(at.t);
        ExpectLights(scene.MakeLightData(harness.Time()), expected, when);
        // The same list reaches every pass that lights what it draws.
        const RecordedRuns lit = LitPasses(scene);
        // Drawn after the run counts were noted and without advancing again, so the passes should
        // receive the list just checked for this same moment.
        harness.Draw();
        lit.ExpectRunsSince(1, when);
        for (const NamedInput& named : lit.Inputs())
        {
            EXPECT_TRUE(named.input->hasLights) << when << ": " << named.pass;
            ExpectLights(named.input->lights, expected, when + ", given to the " + named.pass);
        }
    }
}

// What Draw hands each pass in a frame: the active camera and the scene time, the targets, the
// sun's shadow camera, the SSAO parameters, the programs the lit groups choose with the
// normal-mapping switch, the signal cube's colour and the composition's values.
TEST_F(DoorSceneTablesTest, WhatEachPassIsGivenInTheFrame)
{
    HelloDoorScene scene;
    scene.SeedRandomSources(7);
    SceneHarness harness(scene, START);
    harness.Begin();
    SceneTargets& targets = scene.GetTargets();
    const glm::vec4 red(1.0f, 0.0f, 0.0f, 1.0f);
    const glm::vec4 green(0.0f, 1.0f, 0.0f, 1.0f);
    struct At
    {
        double t;
        bool quakeCamera;
        bool normalMapping;
        glm::vec4 signal;
    };
    // The rows vary one thing at a time: 15.0 turns normal mapping off, 29.9 and 30.1 lie on
    // either side of the cube's colour change, and 36.0 is drawn through the quake camera.
    const std::vector<At> table = {{2.0, false, true, red},
                                   {15.0, false, false, red},
                                   {29.9, false, true, red},
                                   {30.1, false, true, green},
                                   {36.0, true, true, green}};
    for (const At& at : table)
    {
        // Enter swaps the cameras; a row names the one it is drawn through.
        AdvanceThroughCamera(harness, scene, at.t, at.quakeCamera);
        // The registry is shared by the whole program and keeps its value, so the switch is set in
        // each row before Draw. The last row leaves it on.
        GlobalRegistry::GetInstance().m_normalMappingEnabled = at.normalMapping;
        const std::string when = "t " + std::to_string(at.t);
        Camera* camera = scene.GetActiveCamera();
        ASSERT_EQ(camera, at.quakeCamera ? static_cast<Camera*>(scene.GetQuakeCamera()) : &scene.GetDemoCamera())
            << when;

        const RecordedRuns applied({{"SSAO apply", &scene.GetSsaoApplyPass().GetReceived()}});
        // Passes are grouped by what can be asked of them: these are checked for both camera and
        // scene time, the untimed group below for the camera, and the SSAO apply above for its run
        // count, with its input checked separately.
        const RecordedRuns timed({{"mirror pass", &scene.GetMirrorPass().GetReceived()},
                                  {"heat-mask pass", &scene.GetHeatMaskPass().GetReceived()},
                                  {"SSAO pass", &scene.GetSsaoPass().GetReceived()},
                                  {"drone pass", &scene.GetDronePass().GetReceived()},
                                  {"set pass", &scene.GetSetPass().GetReceived()},
                                  {"start-room pass", &scene.GetStartRoomPass().GetReceived()},
                                  {"signal cube", &scene.GetSignalCubePass().GetReceived()},
                                  {"composition", &scene.GetCompositionPass().GetReceived()}});
        const RecordedRuns untimed({{"window pass", &scene.GetWindowPass().GetReceived()},
                                    {"particle pass", &scene.GetParticlePass().GetReceived()}});
        // Copied as a number, because the record itself changes during Draw. A count of 12 before
        // and 13 after gives the single run expected below.
        const uint64_t shadowRuns = scene.GetShadowPass().GetReceived().runs;
        harness.Draw();
        const double t = harness.SceneTime();

        timed.ExpectRunsSince(1, when);
        applied.ExpectRunsSince(1, when);
        timed.ExpectGiven(camera, t, when);
        untimed.ExpectRunsSince(1, when);
        for (const NamedInput& named : untimed.Inputs())
            EXPECT_EQ(named.input->camera, camera) << when << ": camera of " << named.pass;

        EXPECT_EQ(scene.GetMirrorPass().GetReceived().target, targets.GetMirrorRT()) << when;
        EXPECT_EQ(scene.GetHeatMaskPass().GetReceived().target, targets.GetHeatMaskRT()) << when;
        ExpectSsaoChainEndApplied(scene.GetSsaoPass().GetReceived(), scene.GetSsaoApplyPass().GetReceived(), targets,
                                  when);
        // Together with the target checks above, this follows an image from the pass that writes
        // it to the one that reads it: the window pass reads the mirror's target, and the
        // composition takes the heat mask's target as its mask.
        EXPECT_EQ(scene.GetWindowPass().GetReceived().source, targets.GetMirrorRT()) << when;
        EXPECT_EQ(scene.GetCompositionPass().GetReceived().source, targets.GetSceneRT()) << when;
        // Two null pointers would compare equal, so without this check a missing heat-mask target
        // could pass the comparison that follows.
        EXPECT_NE(targets.GetHeatMaskRT(), nullptr) << when;
        EXPECT_EQ(scene.GetCompositionPass().GetReceived().mask, targets.GetHeatMaskRT()) << when;

        // The directional light's map alone (the spotlight casts none here).
        const ShadowMapPass& shadow = scene.GetShadowPass();
        const ShadowCamera* sunCamera = scene.GetDirectionalLight().GetShadowCamera(0);
        ASSERT_NE(sunCamera, nullptr);
        // The spotlight has a shadow camera too, as the editor list shows, so a second run here
        // would mean that its map was also drawn.
        EXPECT_EQ(shadow.GetReceived().runs - shadowRuns, 1u) << when << ": shadow maps drawn";
        EXPECT_EQ(shadow.GetReceived().camera, sunCamera) << when;
        EXPECT_EQ(shadow.GetReceived().target, sunCamera->GetRenderTexture()) << when;
        EXPECT_DOUBLE_EQ(shadow.GetReceived().sceneTime, t) << when;

        ExpectStartSsaoGiven(scene.GetSsaoPass().GetReceivedParameters(), when);

        EXPECT_EQ(scene.GetDronePass().GetReceived().program, CatalogueProgram("blinnphong animation")) << when;
        EXPECT_EQ(scene.GetStartRoomPass().GetReceived().program, CatalogueProgram("blinnphong")) << when;
        // Of the three lit groups checked here, the set alone changes program with the switch: the
        // row at 15.0 expects "blinnphong" and the others "blinnphong nm". The drone and the start
        // room must keep theirs in every row.
        EXPECT_EQ(scene.GetSetPass().GetReceived().program,
                  CatalogueProgram(at.normalMapping ? "blinnphong nm" : "blinnphong"))
            << when;
        EXPECT_EQ(scene.GetParticlePass().GetReceived().program, CatalogueProgram("smoke particles")) << when;
        EXPECT_EQ(scene.GetParticlePass().GetReceivedDustProgram(), nullptr) << when << ": no dust drawn";

        EXPECT_EQ(scene.GetSignalCubePass().GetReceivedColor(), at.signal) << when << ": signal cube colour";

        const CompositionPass::Values& composed = scene.GetCompositionPass().GetReceivedValues();
        EXPECT_EQ(composed.composition, Composition::DofAndHeat) << when;
        EXPECT_FLOAT_EQ(composed.heatFactor, scene.GetHeatFactor()) << when;
        EXPECT_TRUE(composed.hasShaderTime) << when;
        // Twice the loop's elapsed time, not twice the scene time: at scene time 2.0 the clock is
        // near 7, so about 14 is expected and not 4.
        EXPECT_FLOAT_EQ(composed.shaderTime, static_cast<float>(harness.Time().elapsed) * 2.0f)
            << when << ": the distortion runs on the loop's clock";
    }
}

} // namespace
} // namespace tav
