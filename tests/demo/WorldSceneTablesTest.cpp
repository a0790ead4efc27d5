// The opening scene's lists as it configures them, compared with tables typed from its script:
// the time windows of its frame, the model lists of every pass, the editor's objects, the motion
// list, the lights of the frame at chosen times (as the scene makes them and as each pass
// received them in the frame drawn), what each pass is given in a frame, and the eased motions a
// quarter of the way in (where eased and linear differ).
#include "assets/RenderTexture.h"
#include "demo/Easing.h"
#include "demo/HelloWorldScene.h"
#include "demo/SceneObjects.h"
#include "effects/Text.h"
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
#include <optional>

namespace tav
{
namespace
{

constexpr double START = 5.0; // the loop's elapsed time at the scene's Start
const TimeWindow ALWAYS = TimeWindow::Always();

const glm::vec3 DRONE_START(-35.379658f, 0.0f, 33.18209f);
// The drone's rotation M x (half turn about y) has the columns (0.683851, 0, 0.729618),
// (0, 1, 0), (-0.729618, 0, 0.683851): it looks along -z of that, and up along +y.
const glm::vec3 DRONE_LOOK(0.729618f, 0.0f, -0.683851f);
const glm::vec3 DRONE_UP(0.0f, 1.0f, 0.0f);
const glm::vec3 H(-9.614577f, 0.824396f, 9.354337f);
const glm::vec3 DRONE_END(-12.811636f, 1.701914f, 2.472523f);
const glm::vec3 FOCUS_START(16.596657f, 8.176939f, 12.43389f);
const glm::vec3 FOCUS_CONTROL(10.476541f, 8.517625f, -5.529728f);
const glm::vec3 FOCUS_GLIDE_END(-9.89752f, 4.81413f, 1.196103f);
const glm::vec3 CAMERA_START(23.413042f, 14.811281f, -28.8244f);
const glm::vec3 CAMERA_END(-4.160627f, 3.128291f, 4.210615f);
const glm::vec3 LOOK_TARGET_END(-24.86305f, 14.947323f, -30.223963f);
const glm::vec3 FOCUS_RISE_END(-23.822994f, 19.655712f, -15.6551f);

class WorldSceneTablesTest : public SceneTest
{
};

/// The passes Draw hands the frame's light list: the mirror, the main pass's three groups and the
/// smoke.
RecordedRuns LitPasses(const HelloWorldScene& scene)
{
    return RecordedRuns({{"mirror pass", &scene.GetMirrorPass().GetReceived()},
                         {"drone pass", &scene.GetDronePass().GetReceived()},
                         {"set pass", &scene.GetSetPass().GetReceived()},
                         {"start-room pass", &scene.GetStartRoomPass().GetReceived()},
                         {"particle pass", &scene.GetParticlePass().GetReceived()}});
}

TEST_F(WorldSceneTablesTest, WindowsOfTheFrame)
{
    HelloWorldScene scene;
    EXPECT_EQ(HelloWorldScene::SPOTLIGHT_LIT, TimeWindow::Before(1.0).Or(TimeWindow::Between(11.0, 40.0)));
    EXPECT_EQ(HelloWorldScene::LOGO_SHOWN, TimeWindow::Between(37.0, 45.5));
    EXPECT_EQ(HelloWorldScene::LOGO_FADING, TimeWindow::After(43.0));
    EXPECT_EQ(scene.GetCompositionPass().GetSettings().dofWindow, TimeWindow::After(37.0));
    EXPECT_FALSE(scene.GetCompositionPass().GetSettings().plainCopy);
    EXPECT_EQ(scene.GetFlashTimerFrom(), 41.0);
    EXPECT_EQ(scene.GetLogoPass().GetTextureName(), "tav logo");

    // The logo's fade, 1 - ((t - 43) / 2.5)^2, away from its middle.
    struct Fade
    {
        double t;
        bool drawn;
        float alpha;
    };
    for (const Fade& f : {Fade{37.0, false, 0.0f}, Fade{37.1, true, 1.0f}, Fade{43.0, true, 1.0f},
                          Fade{43.625, true, 0.9375f}, Fade{44.875, true, 0.4375f}, Fade{45.5, false, 0.0f}})
    {
        float alpha = -1.0f;
        EXPECT_EQ(HelloWorldScene::LogoAlpha(f.t, &alpha), f.drawn) << "logo at t " << f.t;
        if (f.drawn)
        {
            EXPECT_NEAR(alpha, f.alpha, 1e-6f) << "logo at t " << f.t;
        }
    }
}

TEST_F(WorldSceneTablesTest, ModelListsOfEveryPass)
{
    HelloWorldScene scene;
    SceneHarness harness(scene, START);
    harness.Begin();
    ExpectDroneInHallwayPasses(scene);

    // The titles: the authors' line, then the institution's, each in a pass of its own.
    ASSERT_EQ(scene.GetAuthorsTextPass().GetTexts().size(), 1u);
    EXPECT_EQ(scene.GetAuthorsTextPass().GetTexts()[0]->get(), scene.GetAuthorsTitle());
    ASSERT_EQ(scene.GetInstitutionTextPass().GetTexts().size(), 1u);
    EXPECT_EQ(scene.GetInstitutionTextPass().GetTexts()[0]->get(), scene.GetInstitutionTitle());
}

TEST_F(WorldSceneTablesTest, EditorListInOrder)
{
    HelloWorldScene scene;
    SceneHarness harness(scene, START);
    harness.Begin();
    ASSERT_NE(scene.GetEditor(), nullptr);
    ExpectEditorList(*scene.GetEditor(),
                     {{"Text", scene.GetAuthorsTitle()},
                      {"Demo Cam", &scene.GetDemoCamera()},
                      {"Quake Cam", scene.GetQuakeCamera()},
                      {"Heat Sphere", scene.GetHeatSphere()},
                      {"Focus GameObject", &scene.GetFocusObject()},
                      {"Directional Light", &scene.GetSun()},
                      {"dirLight ShadowCamera(0)", scene.GetSun().GetShadowCamera(0)},
                      {"Spotlight", &scene.GetSpotlight()},
                      {"spotLight ShadowCamera(0)", scene.GetSpotlight().GetShadowCamera(0)},
                      {"Hallway", scene.GetHallway()},
                      {"Drone", scene.GetDrone()},
                      {"Drone look helper", &scene.GetLookTarget()},
                      {"posLight1", &scene.GetCeilingLight(0)},
                      {"posLight2", &scene.GetCeilingLight(1)},
                      {"posLight3", &scene.GetCeilingLight(2)},
                      {"posLight4", &scene.GetCeilingLight(3)},
                      {"posLight5", &scene.GetCeilingLight(4)},
                      {"posLight6", &scene.GetFlashLight()},
                      {"smoke1", &scene.GetSmoke1()},
                      {"smoke2", &scene.GetSmoke2()}},
                     "editor");
}

TEST_F(WorldSceneTablesTest, MotionListInOrder)
{
    HelloWorldScene scene;
    SceneHarness harness(scene, START);
    harness.Begin();
    const GameModel* drone = scene.GetDrone();
    ASSERT_NE(drone, nullptr);
    const GameObject* focus = &scene.GetFocusObject();
    const GameObject* camera = &scene.GetDemoCamera();
    const GameObject* lookTarget = &scene.GetLookTarget();
    const double leup = drone->GetClipDuration(MakeFourCC("leup"));
    const double ledn = drone->GetClipDuration(MakeFourCC("ledn"));
    ASSERT_GT(leup, 0.0);
    ASSERT_GT(ledn, 0.0);

    ExpectMotionList(scene.GetMotions(), scene.GetSceneStartTime(),
                     {
                         {"QuadraticBezierMotion", focus, 5.0, 16.0, "linear"},
                         {"StraightMotion", focus, 16.0, 25.0, "EaseOutQuad"},
                         {"StraightMotion", focus, 32.0, 40.0, "linear"},
                         {"StraightMotion", camera, 5.0, 25.0, "linear"},
                         {"LookAtMotion", camera, {}, {}, "", focus},
                         {"StraightMotion", drone, 0.0, 44.0, "linear"},
                         {"StraightMotion", drone, 44.0, 56.0, "EaseOutQuad"},
                         {"StraightMotion", drone, 56.0, 65.0, "linear"},
                         {"StraightMotion", drone, 65.0, 69.0, "EaseOutQuad"},
                         {"StraightMotion", drone, 69.0, 200.0, "linear"},
                         {"StraightMotion", lookTarget, 64.5, 68.5, "linear"},
                         {"TimedLookAtMotion", drone, 64.0, 68.0, "", lookTarget},
                         {"UserDefinedMotion", nullptr, {}, {}, ""},
                         {"SinusYMotion", drone, {}, {}, "", nullptr, "from 0, 3.141593 rad/s, amplitude 0.1"},
                         {"AnimateNTimesMotion", drone, 59.0, 59.0 + leup, "", nullptr, "'leup' x1 speed 1"},
                         {"AnimateNTimesMotion", drone, 63.0, 63.0 + ledn / 2.0, "", nullptr, "'ledn' x1 speed 2"},
                         {"StraightMotion", focus, 61.0, 65.0, "linear"},
                     },
                     "motions");
}

// Where the script puts its objects a quarter of the way through a motion: linear motions at
// 0.25, EaseOutQuad ones at 1 - 0.75^2 = 0.4375 (at a midpoint both would give the same point
// as an ease-in-out).
TEST_F(WorldSceneTablesTest, MotionsAQuarterOfTheWayIn)
{
    HelloWorldScene scene;
    scene.SeedRandomSources(1234);
    SceneHarness harness(scene, START);
    harness.Begin();
    ASSERT_NE(scene.GetDrone(), nullptr);
    const float easeOut = 0.4375f;
    ASSERT_FLOAT_EQ(EaseOutQuad(0.25), easeOut);
    // The drone bobs by 0.1 sin(pi elapsed) on top of its path.
    auto bob = [](double t) { return DroneBob(START, t); };
    const glm::vec3 frontOfDrone = DRONE_START + 3.25f * DRONE_UP + 2.35f * DRONE_LOOK;
    const glm::vec3 frontOfHold = H + 2.35f * DRONE_LOOK + 3.25f * DRONE_UP;
    const glm::vec3 lookTargetFrom = H + 10.0f * DRONE_LOOK;

    struct Checkpoint
    {
        double t;
        const char* what;
        std::function<glm::vec3()> actual;
        glm::vec3 expected;
    };
    auto focus = [&scene] { return WorldPosition(scene.GetFocusObject()); };
    auto camera = [&scene] { return WorldPosition(scene.GetDemoCamera()); };
    auto drone = [&scene] { return WorldPosition(*scene.GetDrone()); };
    auto lookTarget = [&scene] { return WorldPosition(scene.GetLookTarget()); };
    const std::vector<Checkpoint> table = {
        // The quadratic curve at u = 0.25: 0.5625 P0 + 0.375 P1 + 0.0625 P2.
        {7.75, "focus on its curve", focus, 0.5625f * FOCUS_START + 0.375f * FOCUS_CONTROL + 0.0625f * FOCUS_START},
        {10.0, "camera flying in", camera, CAMERA_START + 0.25f * (CAMERA_END - CAMERA_START)},
        {18.25, "focus gliding (eased)", focus, FOCUS_START + easeOut * (FOCUS_GLIDE_END - FOCUS_START)},
        {34.0, "focus to the drone", focus, FOCUS_GLIDE_END + 0.25f * (frontOfDrone - FOCUS_GLIDE_END)},
        {47.0, "drone to H (eased)", drone, DRONE_START + easeOut * (H - DRONE_START) + bob(47.0)},
        {62.0, "focus rising", focus, frontOfHold + 0.25f * (FOCUS_RISE_END - frontOfHold)},
        {65.5, "look target", lookTarget, lookTargetFrom + 0.25f * (LOOK_TARGET_END - lookTargetFrom)},
        {66.0, "drone turning away (eased)", drone, H + easeOut * (DRONE_END - H) + bob(66.0)},
    };
    for (const Checkpoint& c : table)
    {
        harness.AdvanceTo(c.t);
        ExpectNear(c.actual(), c.expected, 2e-3f, std::string(c.what) + " at t " + std::to_string(c.t));
    }
}

TEST_F(WorldSceneTablesTest, LightsOfTheFrameInOrder)
{
    HelloWorldScene scene;
    SceneHarness harness(scene, START);
    harness.Begin();

    const std::vector<LightRow> ceilings = {CeilingLightRow(glm::vec3(-15.423424f, 8.479271f, 27.543774f)),
                                            CeilingLightRow(glm::vec3(-4.356562f, 8.586963f, 17.318775f)),
                                            CeilingLightRow(glm::vec3(6.611166f, 8.523857f, 7.087483f)),
                                            CeilingLightRow(glm::vec3(17.657349f, 8.473698f, -3.062068f)),
                                            CeilingLightRow(glm::vec3(28.665071f, 8.473698f, -13.206421f))};
    std::vector<LightRow> ceilingsAndFlash = ceilings;
    ceilingsAndFlash.push_back(FlashLightRow());
    const std::vector<LightRow> sun = {LightRow{glm::vec3(0.7f), glm::vec3(0.7f)}};
    const glm::vec3 spotPosition(7.993069f, 0.005765f, -4.059916f);
    auto spot = [&](float intensity) {
        return std::vector<LightRow>{
            LightRow{glm::vec3(intensity), glm::vec3(intensity), spotPosition, 0.01f, 0.0001f}};
    };
    const glm::vec3 ambient(0.025f);

    struct At
    {
        double t;
        LightTable lights;
        float colourTolerance = 1e-4f;
    };
    const std::vector<At> table = {
        {0.5, {ambient, sun, ceilings, spot(1.0f), true, true}},
        {5.0, {ambient, sun, ceilings, {}, true, false}},
        {11.5, {ambient, sun, ceilings, spot(1.0f), true, true}},
        // Dimming by 0.1 per second from 32 s on, frame by frame (so within a frame's step).
        {35.0, {ambient, sun, ceilings, spot(0.7f), true, true}, 0.1f / 30.0f + 1e-4f},
        {40.0, {ambient, sun, ceilings, {}, true, false}},
        // The flash timer restarts in the first update after 41 s; the flash is lit for 0.15 s.
        {41.1, {ambient, sun, ceilingsAndFlash, {}, true, false}},
        {41.5, {ambient, sun, ceilings, {}, true, false}},
    };
    for (const At& at : table)
    {
        harness.AdvanceTo(at.t);
        const std::string when = "lights at t " + std::to_string(at.t);
        ExpectLights(scene.MakeLightData(harness.Time()), at.lights, when, at.colourTolerance);
        // The same list reaches every pass that lights what it draws.
        const RecordedRuns lit = LitPasses(scene);
        harness.Draw();
        lit.ExpectRunsSince(1, when);
        for (const NamedInput& named : lit.Inputs())
        {
            EXPECT_TRUE(named.input->hasLights) << when << ": " << named.pass;
            ExpectLights(named.input->lights, at.lights, when + ", given to the " + named.pass, at.colourTolerance);
        }
    }
}

// What Draw hands each pass in a frame: the active camera and the scene time, the targets, the
// two shadow cameras in their order, the SSAO parameters, the programs the lit groups choose
// with the normal-mapping switch, the composition's values and the logo's fade.
TEST_F(WorldSceneTablesTest, WhatEachPassIsGivenInTheFrame)
{
    HelloWorldScene scene;
    scene.SeedRandomSources(7);
    SceneHarness harness(scene, START);
    harness.Begin();
    SceneTargets& targets = scene.GetTargets();
    struct At
    {
        double t;
        bool quakeCamera;
        bool normalMapping;
        Composition composition;
        std::optional<float> logoAlpha;
    };
    const std::vector<At> table = {
        {0.5, false, true, Composition::HeatDistortion, {}}, {20.0, false, false, Composition::HeatDistortion, {}},
        {38.0, false, true, Composition::DofAndHeat, 1.0f},  {44.25, false, true, Composition::DofAndHeat, 0.75f},
        {50.0, true, true, Composition::DofAndHeat, {}},
    };
    for (const At& at : table)
    {
        // Enter swaps the cameras; a row names the one it is drawn through.
        AdvanceThroughCamera(harness, scene, at.t, at.quakeCamera);
        GlobalRegistry::GetInstance().m_normalMappingEnabled = at.normalMapping;
        const std::string when = "t " + std::to_string(at.t);
        Camera* camera = scene.GetActiveCamera();
        ASSERT_EQ(camera, at.quakeCamera ? static_cast<Camera*>(scene.GetQuakeCamera()) : &scene.GetDemoCamera())
            << when;

        const RecordedRuns applied({{"SSAO apply", &scene.GetSsaoApplyPass().GetReceived()}});
        const RecordedRuns timed({{"mirror pass", &scene.GetMirrorPass().GetReceived()},
                                  {"heat-mask pass", &scene.GetHeatMaskPass().GetReceived()},
                                  {"SSAO pass", &scene.GetSsaoPass().GetReceived()},
                                  {"drone pass", &scene.GetDronePass().GetReceived()},
                                  {"set pass", &scene.GetSetPass().GetReceived()},
                                  {"start-room pass", &scene.GetStartRoomPass().GetReceived()},
                                  {"composition", &scene.GetCompositionPass().GetReceived()}});
        const RecordedRuns untimed({{"window pass", &scene.GetWindowPass().GetReceived()},
                                    {"particle pass", &scene.GetParticlePass().GetReceived()}});
        const uint64_t shadowRuns = scene.GetShadowPass().GetReceived().runs;
        const uint64_t logoRuns = scene.GetLogoPass().GetReceivedRuns();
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
        EXPECT_EQ(scene.GetWindowPass().GetReceived().source, targets.GetMirrorRT()) << when;
        EXPECT_EQ(scene.GetCompositionPass().GetReceived().source, targets.GetSceneRT()) << when;
        EXPECT_NE(targets.GetHeatMaskRT(), nullptr) << when;
        EXPECT_EQ(scene.GetCompositionPass().GetReceived().mask, targets.GetHeatMaskRT()) << when;

        // The sun's map, then the spotlight's, every frame.
        const ShadowMapPass& shadow = scene.GetShadowPass();
        EXPECT_EQ(shadow.GetReceived().runs - shadowRuns, 2u) << when << ": shadow maps drawn";
        const ShadowCamera* sunCamera = scene.GetSun().GetShadowCamera(0);
        const ShadowCamera* spotCamera = scene.GetSpotlight().GetShadowCamera(0);
        ASSERT_TRUE(sunCamera && spotCamera);
        EXPECT_EQ(shadow.GetReceived(1).camera, sunCamera) << when << ": first shadow map";
        EXPECT_EQ(shadow.GetReceived(1).target, sunCamera->GetRenderTexture()) << when;
        EXPECT_EQ(shadow.GetReceived(0).camera, spotCamera) << when << ": second shadow map";
        EXPECT_EQ(shadow.GetReceived(0).target, spotCamera->GetRenderTexture()) << when;
        for (size_t back : {0u, 1u})
        {
            EXPECT_DOUBLE_EQ(shadow.GetReceived(back).sceneTime, t) << when << ": shadow map " << back;
        }

        ExpectStartSsaoGiven(scene.GetSsaoPass().GetReceivedParameters(), when);

        EXPECT_EQ(scene.GetDronePass().GetReceived().program, CatalogueProgram("blinnphong animation")) << when;
        EXPECT_EQ(scene.GetStartRoomPass().GetReceived().program, CatalogueProgram("blinnphong")) << when;
        EXPECT_EQ(scene.GetSetPass().GetReceived().program,
                  CatalogueProgram(at.normalMapping ? "blinnphong nm" : "blinnphong"))
            << when;
        EXPECT_EQ(scene.GetParticlePass().GetReceived().program, CatalogueProgram("smoke particles")) << when;
        EXPECT_EQ(scene.GetParticlePass().GetReceivedDustProgram(), nullptr) << when << ": no dust drawn";

        const CompositionPass::Values& composed = scene.GetCompositionPass().GetReceivedValues();
        EXPECT_EQ(composed.composition, at.composition) << when;
        EXPECT_FLOAT_EQ(composed.heatFactor, scene.GetHeatFactor()) << when;
        EXPECT_TRUE(composed.hasShaderTime) << when;
        EXPECT_FLOAT_EQ(composed.shaderTime, static_cast<float>(harness.Time().elapsed) * 2.0f)
            << when << ": the distortion runs on the loop's clock";

        EXPECT_EQ(scene.GetLogoPass().GetReceivedRuns() - logoRuns, at.logoAlpha ? 1u : 0u) << when << ": logo";
        if (at.logoAlpha)
        {
            EXPECT_EQ(glm::vec3(scene.GetLogoPass().GetReceivedColor()), glm::vec3(1.0f)) << when;
            EXPECT_NEAR(scene.GetLogoPass().GetReceivedColor().a, *at.logoAlpha, 1e-5f) << when;
        }
    }
}

// The authors' title is drawn twice per frame while its string is not empty: in the main pass and
// reflected in the window mirror. Its reflection lies behind the real title, below the band of
// panes (the title's top is under the panes' lower edge), so the pane stencil keeps all of it out
// of the mirror target and no picture shows it: only the count of draws tells that it is there.
TEST_F(WorldSceneTablesTest, AuthorsTitleDrawnInTheMainPassAndInTheMirror)
{
    HelloWorldScene scene;
    scene.SeedRandomSources(7);
    SceneHarness harness(scene, START);
    harness.Begin();
    struct At
    {
        double t;
        uint64_t draws;
    };
    // Before the title scrambles in (21 s), while it stands whole, and once it has gone (32 s).
    for (const At& at : {At{20.0, 0u}, At{25.0, 2u}, At{33.0, 0u}})
    {
        harness.AdvanceTo(at.t);
        const uint64_t before = scene.GetAuthorsTextPass().GetDrawCount();
        harness.Draw();
        EXPECT_EQ(scene.GetAuthorsTextPass().GetDrawCount() - before, at.draws) << "authors' title at t " << at.t;
    }
}

} // namespace
} // namespace tav
