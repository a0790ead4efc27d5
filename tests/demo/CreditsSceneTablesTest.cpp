// The credits scene's lists as it configures them, compared with tables typed from its script:
// the time windows of its frame, the model lists of every pass (each door model twice, told
// apart by object), the shadow offset, the editor's objects, the motion list, the fading lights
// of the cube map and of the main passes (as the scene makes them and as each pass received them
// in the frame drawn), what each pass is given in a frame, the credits drawn in the main pass and
// in the mirror, and the eased motions a quarter of the way in.
#include "assets/RenderTexture.h"
#include "demo/Easing.h"
#include "demo/HelloCreditsScene.h"
#include "demo/SceneObjects.h"
#include "effects/Text.h"
#include "scene/GameModel.h"
#include "scene/QuakeCamera.h"
#include "scene/ShadowCamera.h"
#include "shading/PlanarMirror.h"
#include "tests/support/EditorRows.h"
#include "tests/support/LightRows.h"
#include "tests/support/MotionRows.h"
#include "tests/support/Nearness.h"
#include "tests/support/PassInputs.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/SceneTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

namespace tav
{
namespace
{

constexpr double START = 5.0; // the loop's elapsed time at the scene's Start
const TimeWindow ALWAYS = TimeWindow::Always();

const glm::vec3 CAMERA_CURVE_START(-8.082342f, 3.43191f, 8.481205f);
const glm::vec3 CAMERA_CURVE_CONTROL(8.630333f, 4.920442f, -17.490253f);
const glm::vec3 CAMERA_AT_START(33.50515f, 2.348239f, -19.32313f);
const glm::vec3 FOCUS_START(-64.38773f, 17.46642f, 6.261038f);
const glm::vec3 FOCUS_CONTROL(-26.251242f, 5.694609f, 50.955662f);
const glm::vec3 FOCUS_END(-36.663136f, 9.835614f, 4.211424f);

class CreditsSceneTablesTest : public SceneTest
{
};

glm::vec3 WorldPosition(GameObject& object)
{
    return glm::vec3(object.GetTransform()[3]);
}

glm::vec3 Quadratic(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, float u)
{
    return (1.0f - u) * (1.0f - u) * p0 + 2.0f * u * (1.0f - u) * p1 + u * u * p2;
}

// A model list as its objects: the set's two big and two small doors share their catalogue
// keys, so the rows name the scene objects themselves.
void ExpectObjects(const ModelList& list, const std::vector<const GameModel*>& expected, const std::string& what)
{
    std::vector<const GameModel*> objects;
    for (const ModelList::Entry& entry : list.GetEntries())
        objects.push_back(entry.model ? *entry.model : nullptr);
    EXPECT_EQ(objects, expected) << what;
    for (const GameModel* model : expected)
        EXPECT_NE(model, nullptr) << what;
}

TEST_F(CreditsSceneTablesTest, WindowsOfTheFrame)
{
    HelloCreditsScene scene;
    EXPECT_EQ(HelloCreditsScene::FADE_TO_BLACK, TimeWindow::Between(60.0, 70.0));
    EXPECT_EQ(scene.GetFadePass().GetTextureName(), "white");
    // The picture is copied as it is: no depth of field, no heat.
    EXPECT_TRUE(scene.GetCompositionPass().GetSettings().plainCopy);
    EXPECT_EQ(scene.GetCompositionPass().GetSettings().dofWindow, TimeWindow::Never());
    // The overlay's alpha, (t - 60) / 10, away from its middle.
    for (const auto& [t, alpha] : {std::pair<double, float>{62.5, 0.25f}, {67.5, 0.75f}})
    {
        float a = -1.0f;
        EXPECT_TRUE(HelloCreditsScene::FadeAlpha(START + t, START, &a)) << "fade at t " << t;
        EXPECT_NEAR(a, alpha, 1e-6f) << "fade at t " << t;
    }
}

TEST_F(CreditsSceneTablesTest, ModelListsOfEveryPass)
{
    HelloCreditsScene scene;
    SceneHarness harness(scene, START);
    harness.Begin();
    const GameModel* hallway = scene.GetHallway();
    const GameModel* startRoom = scene.GetStartRoom();
    const GameModel* bigA = scene.GetBigDoorA();
    const GameModel* smallA = scene.GetSmallDoorA();
    const GameModel* bigB = scene.GetBigDoorB();
    const GameModel* smallB = scene.GetSmallDoorB();
    ASSERT_EQ(CatalogueName(hallway), "hallway");
    ASSERT_EQ(CatalogueName(startRoom), "startRaum");
    ASSERT_EQ(CatalogueName(bigA), "bigDoor");
    ASSERT_EQ(CatalogueName(bigB), "bigDoor");
    ASSERT_EQ(CatalogueName(smallA), "smallDoor");
    ASSERT_EQ(CatalogueName(smallB), "smallDoor");
    ASSERT_NE(bigA, bigB);
    ASSERT_NE(smallA, smallB);

    // Two orders of the set: small doors first (SSAO, cube map, main pass), big doors first
    // (mirror, shadow map).
    const std::vector<const GameModel*> smallFirst = {hallway, startRoom, smallA, bigA, smallB, bigB};
    const std::vector<const GameModel*> bigFirst = {hallway, startRoom, bigA, smallA, bigB, smallB};
    const std::vector<ModelRow> smallFirstRows = {{"hallway", ALWAYS}, {"startRaum", ALWAYS}, {"smallDoor", ALWAYS},
                                                  {"bigDoor", ALWAYS}, {"smallDoor", ALWAYS}, {"bigDoor", ALWAYS}};
    const std::vector<ModelRow> bigFirstRows = {{"hallway", ALWAYS},   {"startRaum", ALWAYS}, {"bigDoor", ALWAYS},
                                                {"smallDoor", ALWAYS}, {"bigDoor", ALWAYS},   {"smallDoor", ALWAYS}};

    EXPECT_TRUE(scene.GetSsaoPass().GetSkinned().IsEmpty());
    ExpectModelList(scene.GetSsaoPass().GetStatics(), smallFirstRows, "SSAO statics");
    ExpectObjects(scene.GetSsaoPass().GetStatics(), smallFirst, "SSAO statics");

    EXPECT_EQ(scene.GetCubeMapPass().GetKind(), CubeMapPass::Kind::Lit);
    EXPECT_TRUE(scene.GetCubeMapPass().GetSkinned().IsEmpty());
    ExpectModelList(scene.GetCubeMapPass().GetStatics(), smallFirstRows, "cube-map statics");
    ExpectObjects(scene.GetCubeMapPass().GetStatics(), smallFirst, "cube-map statics");

    EXPECT_EQ(CatalogueName(scene.GetMirrorPass().GetWindows()), "hallway windows");
    EXPECT_TRUE(scene.GetMirrorPass().GetSkinned().IsEmpty());
    ExpectModelList(scene.GetMirrorPass().GetStatics(), bigFirstRows, "mirror statics");
    ExpectObjects(scene.GetMirrorPass().GetStatics(), bigFirst, "mirror statics");
    EXPECT_EQ(scene.GetMirrorPass().GetSmoke(),
              std::vector<SmokeParticleSystem*>{const_cast<SmokeParticleSystem*>(&scene.GetSmoke1())});

    EXPECT_FLOAT_EQ(scene.GetShadowPass().GetOffsetFactor(), 1.1f);
    EXPECT_FLOAT_EQ(scene.GetShadowPass().GetOffsetUnits(), 4.0f);
    EXPECT_TRUE(scene.GetShadowPass().GetSkinned().IsEmpty());
    ExpectModelList(scene.GetShadowPass().GetStatics(), bigFirstRows, "shadow statics");
    ExpectObjects(scene.GetShadowPass().GetStatics(), bigFirst, "shadow statics");

    EXPECT_EQ(scene.GetSetPass().GetProgram(), "blinnphong");
    EXPECT_EQ(scene.GetSetPass().GetNormalMappedProgram(), "");
    ExpectModelList(scene.GetSetPass().GetModels(), smallFirstRows, "main pass");
    ExpectObjects(scene.GetSetPass().GetModels(), smallFirst, "main pass");

    EXPECT_EQ(CatalogueName(scene.GetWindowPass().GetWindows()), "hallway windows");
    EXPECT_TRUE(scene.GetGlassPass().GetOpaque().IsEmpty());
    ExpectModelList(scene.GetGlassPass().GetGlass(), {{"sphere", ALWAYS}}, "glass");
    EXPECT_FALSE(scene.GetGlassPass().GetAdditive());
    EXPECT_FLOAT_EQ(scene.GetGlassPass().GetRefractionPower(), 1.4f);
    EXPECT_EQ(scene.GetParticlePass().GetSmokeProgram(), "smoke particles");
    EXPECT_EQ(scene.GetParticlePass().GetSmoke(),
              std::vector<SmokeParticleSystem*>{const_cast<SmokeParticleSystem*>(&scene.GetSmoke1())});
    EXPECT_EQ(scene.GetParticlePass().GetDust(), nullptr);
    ASSERT_EQ(scene.GetTextPass().GetTexts().size(), 1u);
    EXPECT_EQ(scene.GetTextPass().GetTexts()[0]->get(), scene.GetCreditsText());
}

TEST_F(CreditsSceneTablesTest, EditorListInOrder)
{
    HelloCreditsScene scene;
    SceneHarness harness(scene, START);
    harness.Begin();
    ASSERT_NE(scene.GetEditor(), nullptr);
    ExpectEditorList(*scene.GetEditor(),
                     {{"Der Text", scene.GetCreditsText()},
                      {"Demo Cam", &scene.GetDemoCamera()},
                      {"Quake Cam", scene.GetQuakeCamera()},
                      {"Focus GameObject", &scene.GetFocusObject()},
                      {"Directional Light", &scene.GetSun()},
                      {"dirLight ShadowCamera(0)", scene.GetSun().GetShadowCamera(0)},
                      {"Sphere", scene.GetSphere()},
                      {"Hallway", scene.GetHallway()},
                      {"Drone look helper", &scene.GetLookTarget()},
                      {"posLight1", &scene.GetLamp()},
                      {"smoke1", &scene.GetSmoke1()},
                      {"smoke2", &scene.GetSmoke2()}},
                     "editor");
}

TEST_F(CreditsSceneTablesTest, MotionListInOrder)
{
    HelloCreditsScene scene;
    SceneHarness harness(scene, START);
    harness.Begin();
    const GameObject* camera = &scene.GetDemoCamera();
    const GameObject* focus = &scene.GetFocusObject();
    ExpectMotionList(scene.GetMotions(), scene.GetSceneStartTime(),
                     {
                         {"QuadraticBezierMotion", camera, 0.0, 20.0, "EaseInOutQuad"},
                         {"QuadraticBezierMotion", focus, 4.0, 20.0, "EaseOutQuad"},
                         {"LookAtMotion", camera, {}, {}, "", focus},
                     },
                     "motions");
}

// Where the script puts the camera and the focus a quarter (and three quarters) of the way
// through their curves: the camera's ease-in-out gives 0.125 and 0.875, the focus's ease-out
// 0.4375 (at the midpoint the camera's easing would give 0.5, as linear does).
TEST_F(CreditsSceneTablesTest, MotionsAQuarterOfTheWayIn)
{
    HelloCreditsScene scene;
    scene.SeedRandomSources(7);
    SceneHarness harness(scene, START);
    harness.Begin();
    ASSERT_FLOAT_EQ(EaseInOutQuad(0.25), 0.125f);
    ASSERT_FLOAT_EQ(EaseInOutQuad(0.75), 0.875f);
    ASSERT_FLOAT_EQ(EaseOutQuad(0.25), 0.4375f);

    struct Checkpoint
    {
        double t;
        const char* what;
        std::function<glm::vec3()> actual;
        glm::vec3 expected;
    };
    auto camera = [&scene] { return WorldPosition(scene.GetDemoCamera()); };
    auto focus = [&scene] { return WorldPosition(scene.GetFocusObject()); };
    const std::vector<Checkpoint> table = {
        {5.0, "camera (eased in)", camera,
         Quadratic(CAMERA_CURVE_START, CAMERA_CURVE_CONTROL, CAMERA_AT_START, 0.125f)},
        {8.0, "focus (eased out)", focus, Quadratic(FOCUS_START, FOCUS_CONTROL, FOCUS_END, 0.4375f)},
        {15.0, "camera (eased out)", camera,
         Quadratic(CAMERA_CURVE_START, CAMERA_CURVE_CONTROL, CAMERA_AT_START, 0.875f)},
    };
    for (const Checkpoint& c : table)
    {
        harness.AdvanceTo(c.t);
        ExpectNear(c.actual(), c.expected, 2e-3f, std::string(c.what) + " at t " + std::to_string(c.t));
    }
}

// The lights fade from the first update on: the main ambient level from 0.04 by 1/600 per
// second, the cube map's from 0.1 by 1/240 (both scaled by 0.04 and held at 0), the sun from
// 1.0 by 1/24 down to its floor 0.01. The cube map is drawn under the cube-map ambient colour,
// the mirror and main passes under the main one; both see the sun and then the lamp.
TEST_F(CreditsSceneTablesTest, FadingLightsOfTheCubeMapAndTheMainPasses)
{
    HelloCreditsScene scene;
    SceneHarness harness(scene, START);
    harness.Begin();
    auto lamp = []
    {
        return std::vector<LightRow>{LightRow{glm::vec3(0.5f, 0.5f, 1.0f), glm::vec3(0.5f, 0.3f, 1.0f),
                                              glm::vec3(15.75865f, 4.043223f, -14.12749f), 0.01f, 0.12f}};
    };
    struct At
    {
        double t;
        float mainLevel;
        float cubeMapLevel;
        float sunLevel;
    };
    const std::vector<At> table = {
        {6.0, 0.03f, 0.075f, 0.75f},
        {12.0, 0.02f, 0.05f, 0.5f},
        {21.0, 0.005f, 0.0125f, 0.125f},
        // The sun at its floor from about 23.76 s; both ambient levels reach 0 at 24 s.
        {23.9, 0.04f - 23.9f / 600.0f, 0.1f - 23.9f / 240.0f, 0.01f},
        {30.0, 0.0f, 0.0f, 0.01f},
    };
    for (const At& at : table)
    {
        harness.AdvanceTo(at.t);
        const std::string when = " at t " + std::to_string(at.t);
        const std::vector<LightRow> sun = {LightRow{glm::vec3(at.sunLevel), glm::vec3(at.sunLevel)}};
        EXPECT_NEAR(scene.GetAmbient().x, at.mainLevel * 0.04f, 1e-6f) << "main ambient" << when;
        EXPECT_NEAR(scene.GetCubeMapAmbient().x, at.cubeMapLevel * 0.04f, 1e-6f) << "cube-map ambient" << when;
        const LightTable cubeMapLights = {glm::vec3(at.cubeMapLevel * 0.04f), sun, lamp(), {}, true, false};
        const LightTable mainLights = {glm::vec3(at.mainLevel * 0.04f), sun, lamp(), {}, true, false};
        ExpectLights(scene.MakeCubeMapLightData(), cubeMapLights, "cube-map lights" + when);
        ExpectLights(scene.MakeLightData(), mainLights, "main lights" + when);

        // What the frame hands the passes: the cube map its own list, the others the main one. The
        // glass is drawn in the mirror only while a pane is in view.
        const RecordedRuns cubeMap({{"cube-map pass", &scene.GetCubeMapPass().GetReceived()}});
        const RecordedRuns main({{"mirror pass", &scene.GetMirrorPass().GetReceived()},
                                 {"set pass", &scene.GetSetPass().GetReceived()},
                                 {"glass pass", &scene.GetGlassPass().GetReceived()},
                                 {"particle pass", &scene.GetParticlePass().GetReceived()}});
        const uint64_t mirroredGlassRuns = scene.GetGlassPass().GetReceivedWithView().runs;
        harness.Draw();
        cubeMap.ExpectRunsSince(1, when);
        main.ExpectRunsSince(1, when);
        EXPECT_TRUE(scene.GetCubeMapPass().GetReceived().hasLights) << when;
        ExpectLights(scene.GetCubeMapPass().GetReceived().lights, cubeMapLights, "lights given to the cube map" + when);
        for (const NamedInput& named : main.Inputs())
        {
            EXPECT_TRUE(named.input->hasLights) << when << ": " << named.pass;
            ExpectLights(named.input->lights, mainLights, "lights given to the " + named.pass + when);
        }
        if (scene.GetGlassPass().GetReceivedWithView().runs != mirroredGlassRuns)
            ExpectLights(scene.GetGlassPass().GetReceivedWithView().lights, mainLights,
                         "lights given to the mirrored glass" + when);
    }
}

// What Draw hands each pass in a frame: the active camera and the scene time, the sphere's
// position as the cube map's centre, the targets, the sun's shadow camera, the SSAO parameters,
// the programs, the glass drawn in the mirror from the reflected eye, the plain composition and
// the fade to black.
TEST_F(CreditsSceneTablesTest, WhatEachPassIsGivenInTheFrame)
{
    HelloCreditsScene scene;
    scene.SeedRandomSources(7);
    SceneHarness harness(scene, START);
    harness.Begin();
    SceneTargets& targets = scene.GetTargets();
    const glm::vec3 sphere(10.71819f, 3.0f, -3.211828f);
    struct At
    {
        double t;
        bool quakeCamera;
        /// Whether a pane is in view, so that the mirror draws the glass (unset: either way).
        std::optional<bool> mirroredGlass;
        std::optional<float> fadeAlpha;
    };
    const std::vector<At> table = {
        {10.0, false, {}, {}}, {30.0, false, true, {}}, {40.0, true, {}, {}}, {65.0, false, {}, 0.5f}};
    for (const At& at : table)
    {
        // Enter swaps the cameras; a row names the one it is drawn through.
        AdvanceThroughCamera(harness, scene, at.t, at.quakeCamera);
        const std::string when = "t " + std::to_string(at.t);
        Camera* camera = scene.GetActiveCamera();
        ASSERT_EQ(camera, at.quakeCamera ? static_cast<Camera*>(scene.GetQuakeCamera()) : &scene.GetDemoCamera())
            << when;

        const RecordedRuns applied({{"SSAO apply", &scene.GetSsaoApplyPass().GetReceived()}});
        const RecordedRuns timed({{"cube-map pass", &scene.GetCubeMapPass().GetReceived()},
                                  {"mirror pass", &scene.GetMirrorPass().GetReceived()},
                                  {"SSAO pass", &scene.GetSsaoPass().GetReceived()},
                                  {"set pass", &scene.GetSetPass().GetReceived()},
                                  {"glass pass", &scene.GetGlassPass().GetReceived()},
                                  {"composition", &scene.GetCompositionPass().GetReceived()}});
        const RecordedRuns untimed({{"window pass", &scene.GetWindowPass().GetReceived()},
                                    {"particle pass", &scene.GetParticlePass().GetReceived()}});
        const uint64_t mirroredGlassRuns = scene.GetGlassPass().GetReceivedWithView().runs;
        const uint64_t shadowRuns = scene.GetShadowPass().GetReceived().runs;
        const uint64_t fadeRuns = scene.GetFadePass().GetReceivedRuns();
        harness.Draw();
        const double t = harness.SceneTime();

        timed.ExpectRunsSince(1, when);
        applied.ExpectRunsSince(1, when);
        timed.ExpectGiven(camera, t, when);
        untimed.ExpectRunsSince(1, when);
        for (const NamedInput& named : untimed.Inputs())
            EXPECT_EQ(named.input->camera, camera) << when << ": camera of " << named.pass;

        ExpectNear(scene.GetCubeMapPass().GetReceivedCentre(), sphere, 1e-4f, when + ": cube-map centre");
        EXPECT_EQ(scene.GetCubeMapPass().GetReceived().target, targets.GetCubeMapRT()) << when;
        EXPECT_EQ(scene.GetMirrorPass().GetReceived().target, targets.GetMirrorRT()) << when;
        ExpectSsaoChainEndApplied(scene.GetSsaoPass().GetReceived(), scene.GetSsaoApplyPass().GetReceived(), targets,
                                  when);
        EXPECT_EQ(scene.GetWindowPass().GetReceived().source, targets.GetMirrorRT()) << when;
        EXPECT_EQ(scene.GetGlassPass().GetReceived().source, targets.GetCubeMapRT()) << when;
        EXPECT_EQ(scene.GetCompositionPass().GetReceived().source, targets.GetSceneRT()) << when;
        EXPECT_EQ(scene.GetCompositionPass().GetReceived().mask, nullptr) << when << ": a plain copy samples no mask";

        // In the mirror the glass is seen from the camera's position reflected in the panes' plane.
        const uint64_t mirroredRuns = scene.GetGlassPass().GetReceivedWithView().runs - mirroredGlassRuns;
        if (at.mirroredGlass)
        {
            EXPECT_EQ(mirroredRuns, *at.mirroredGlass ? 1u : 0u) << when << ": glass drawn in the mirror";
        }
        if (mirroredRuns == 1)
        {
            const PassInput& mirrored = scene.GetGlassPass().GetReceivedWithView();
            EXPECT_EQ(mirrored.camera, nullptr) << when;
            EXPECT_DOUBLE_EQ(mirrored.sceneTime, t) << when;
            EXPECT_EQ(mirrored.source, targets.GetCubeMapRT()) << when;
            ASSERT_NE(scene.GetPlanarMirror(), nullptr);
            const glm::vec3 eye(scene.GetPlanarMirror()->GetReflectionMatrix() *
                                glm::vec4(camera->GetWorldPosition(), 1.0f));
            ExpectNear(scene.GetGlassPass().GetReceivedEye(), eye, 1e-3f, when + ": reflected eye");
        }

        const ShadowMapPass& shadow = scene.GetShadowPass();
        const ShadowCamera* sunCamera = scene.GetSun().GetShadowCamera(0);
        ASSERT_NE(sunCamera, nullptr);
        EXPECT_EQ(shadow.GetReceived().runs - shadowRuns, 1u) << when << ": shadow maps drawn";
        EXPECT_EQ(shadow.GetReceived().camera, sunCamera) << when;
        EXPECT_EQ(shadow.GetReceived().target, sunCamera->GetRenderTexture()) << when;
        EXPECT_DOUBLE_EQ(shadow.GetReceived().sceneTime, t) << when;

        ExpectStartSsaoGiven(scene.GetSsaoPass().GetReceivedParameters(), when);

        EXPECT_EQ(scene.GetSetPass().GetReceived().program, CatalogueProgram("blinnphong")) << when;
        EXPECT_EQ(scene.GetGlassPass().GetReceived().program, CatalogueProgram("glasBlinnPhong")) << when;
        EXPECT_EQ(scene.GetParticlePass().GetReceived().program, CatalogueProgram("smoke particles")) << when;
        EXPECT_EQ(scene.GetParticlePass().GetReceivedDustProgram(), nullptr) << when << ": no dust drawn";

        const CompositionPass::Values& composed = scene.GetCompositionPass().GetReceivedValues();
        EXPECT_EQ(composed.composition, Composition::PlainCopy) << when;
        EXPECT_FALSE(composed.hasShaderTime) << when;

        EXPECT_EQ(scene.GetFadePass().GetReceivedRuns() - fadeRuns, at.fadeAlpha ? 1u : 0u) << when << ": fade";
        if (at.fadeAlpha)
        {
            EXPECT_EQ(glm::vec3(scene.GetFadePass().GetReceivedColor()), glm::vec3(0.0f)) << when;
            EXPECT_NEAR(scene.GetFadePass().GetReceivedColor().a, *at.fadeAlpha, 1e-4f) << when;
        }
    }
}

// One frame in which the camera sees the window panes: the credits are drawn twice, once in
// the main pass and once reflected in the mirror.
TEST_F(CreditsSceneTablesTest, CreditsDrawnInTheMainPassAndInTheMirror)
{
    HelloCreditsScene scene;
    scene.SeedRandomSources(7);
    SceneHarness harness(scene, START);
    harness.Begin();
    harness.AdvanceTo(30.0);
    const uint64_t before = scene.GetTextPass().GetDrawCount();
    harness.Draw();
    EXPECT_EQ(scene.GetTextPass().GetDrawCount() - before, 2u);
}

} // namespace
} // namespace tav
