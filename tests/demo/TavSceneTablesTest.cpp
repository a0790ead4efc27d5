// The hangar scene's lists as it configures them, each compared with a table typed from the
// scene's description: the time windows of its frame and its overlay, the models of each pass,
// the editor list, the motion list, the lights of the frame at chosen times (as the scene makes
// them and as each pass received them in the frame drawn) and what each pass is given in a frame.
#include "assets/RenderTexture.h"
#include "demo/HelloTavScene.h"
#include "demo/SceneObjects.h"
#include "engine/FourCC.h"
#include "engine/GlobalRegistry.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/GameVertex.h"
#include "scene/QuakeCamera.h"
#include "scene/ShadowCamera.h"
#include "tests/support/EditorRows.h"
#include "tests/support/HangarChecks.h"
#include "tests/support/MotionRows.h"
#include "tests/support/Nearness.h"
#include "tests/support/PassInputs.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/SceneTables.h"
#include "tests/support/StartedSceneTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tav
{
namespace
{

constexpr double START = 5.0;
constexpr uint32_t SEED = 4242;
// A model with this window is in its pass for the whole scene.
const TimeWindow ALWAYS = TimeWindow::Always();
// The gun has a separate window for each use: it counts for SSAO until 62 s and for shadows until
// 61 s, but is drawn in colour only between 42 and 56 s. They are separate settings of the scene,
// so changing one here must not change the others.
const TimeWindow GUN_SSAO = TimeWindow::Between(39.5, 62.0);
const TimeWindow GUN_SHADOW = TimeWindow::Between(39.5, 61.0);
const TimeWindow GUN_DRAWN = TimeWindow::Between(42.0, 56.0);
const TimeWindow FIGURE = TimeWindow::BetweenUpTo(33.0, 56.0);

// Hands the start time and the seed to StartedSceneTest, which provides the scene and the harness.
// The tests reach them through Scene() and Harness().
class TavSceneTablesTest : public StartedSceneTest<HelloTavScene>
{
protected:
    TavSceneTablesTest() : StartedSceneTest(START, SEED) {}
};

// Reads the settings from the started scene without advancing it, which is why the splatter pass
// still shows its first index and its first switch time.
TEST_F(TavSceneTablesTest, TimeWindowsOfTheFrame)
{
    // The muzzle flash and its light while the gun fires, the splatters, depth of field.
    EXPECT_EQ(Scene().GetGunFiringWindow(), TimeWindow::Between(44.0, 56.0));
    EXPECT_EQ(Scene().GetSplatterWindow(), TimeWindow::Between(48.0, 56.0));
    const CompositionSettings& composition = Scene().GetCompositionPass().GetSettings();
    // Two stretches in one window: the opening up to 9 s and the later part from 41 to 70 s. At 20
    // s, for instance, the composition falls back to heat distortion alone.
    EXPECT_EQ(composition.dofWindow, TimeWindow::Before(9.0).Or(TimeWindow::Between(41.0, 70.0)));
    EXPECT_FALSE(composition.plainCopy);
    // The first splatter gives way to the next after 51 s.
    EXPECT_DOUBLE_EQ(Scene().GetBloodSplatterPass().GetNextSwitchTime(), 51.0);
    EXPECT_EQ(Scene().GetBloodSplatterPass().GetIndex(), 0);
    EXPECT_EQ(Scene().GetBlackPass().GetTextureName(), "white");
    EXPECT_EQ(Scene().GetLogoPass().GetTextureName(), "tav logo");
}

// A plain TEST, since OverlayAt depends on nothing but the time it is given; no scene has to be
// started.
TEST(TavSceneOverlayTableTest, FadesAndLogoAtTheEdgesOfTheirWindows)
{
    // Every window is open at both ends; the first that holds is drawn. Just outside, on and
    // just inside each edge, and a quarter of the way into each fade.
    struct Row
    {
        // An alpha is compared only when its flag is true, so the 0 beside a false flag is just a
        // filler.
        double t;
        bool black;
        double blackAlpha;
        bool logo;
        double logoAlpha;
    };
    // The fades are linear. Black rises over 1 s from 52 s, so 52.25 gives 0.25; it falls over 3 s
    // from 56 s, so 56.75 gives 1 - 0.75 / 3 = 0.75; it rises again over 2 s from 63 s, so 63.5
    // gives 0.25. Because the windows are open, 53.0 lies in neither neighbour and shows no black.
    // From 65 to 78 s black is full; on the logo's edges, such as 68.0, the logo counts as shown
    // but with alpha 0.
    const Row rows[] = {
        {51.99, false, 0, false, 0},    {52.0, false, 0, false, 0},
        {52.01, true, 0.01, false, 0},  {52.25, true, 0.25, false, 0},
        {52.99, true, 0.99, false, 0},  {53.0, false, 0, false, 0},
        {53.01, true, 1, false, 0},     {55.99, true, 1, false, 0},
        {56.0, false, 0, false, 0},     {56.01, true, 1 - 0.01 / 3, false, 0},
        {56.75, true, 0.75, false, 0},  {58.99, true, 1 - 2.99 / 3, false, 0},
        {59.0, false, 0, false, 0},     {59.01, false, 0, false, 0},
        {62.99, false, 0, false, 0},    {63.0, false, 0, false, 0},
        {63.01, true, 0.005, false, 0}, {63.5, true, 0.25, false, 0},
        {64.99, true, 0.995, false, 0}, {65.0, false, 0, false, 0},
        {65.01, true, 1, true, 0},      {65.99, true, 1, true, 0},
        {66.0, true, 1, true, 0},       {66.01, true, 1, true, 0.005},
        {66.5, true, 1, true, 0.25},    {67.99, true, 1, true, 0.995},
        {68.0, true, 1, true, 0},       {68.01, true, 1, true, 1},
        {71.99, true, 1, true, 1},      {72.0, true, 1, true, 0},
        {72.01, true, 1, true, 0.995},  {72.5, true, 1, true, 0.75},
        {73.99, true, 1, true, 0.005},  {74.0, true, 1, true, 0},
        {74.01, true, 1, true, 0},      {77.99, true, 1, true, 0},
        {78.0, false, 0, false, 0},
    };
    for (const Row& row : rows)
    {
        const HelloTavScene::Overlay overlay = HelloTavScene::OverlayAt(row.t);
        EXPECT_EQ(overlay.black, row.black) << "t = " << row.t;
        EXPECT_EQ(overlay.logo, row.logo) << "t = " << row.t;
        // The layer's alpha has a meaning only while the layer is shown, so hidden layers are not
        // compared.
        if (row.black)
        {
            EXPECT_NEAR(overlay.blackAlpha, row.blackAlpha, 1e-5) << "t = " << row.t;
        }
        if (row.logo)
        {
            EXPECT_NEAR(overlay.logoAlpha, row.logoAlpha, 1e-5) << "t = " << row.t;
        }
    }
}

// Compares the model lists the passes were configured with, together with the time window of each
// model. Nothing is drawn here; what the passes receive in a frame is checked in
// WhatEachPassIsGivenInTheFrame.
TEST_F(TavSceneTablesTest, ModelListsOfThePasses)
{
    const HelloTavScene& s = Scene();
    // The SSAO and the shadow pass share this list of models without a skeleton. A new static
    // model that should shade and cast shadows has to appear in both passes, and so here.
    const std::vector<ModelRow> statics = {{"bigDoor", ALWAYS},      {"smallDoor", ALWAYS},     {"hangar", ALWAYS},
                                           {"hangar boxes", ALWAYS}, {"hangar boxes2", ALWAYS}, {"tavCap", ALWAYS},
                                           {"tavGlas", ALWAYS},      {"tavTav", ALWAYS}};
    // The drone is there throughout, while the gun and the figure join only in their windows. The
    // shadow pass below has the same three models, but its window for the gun ends a second
    // earlier.
    ExpectModelList(s.GetSsaoPass().GetSkinned(), {{"drone", ALWAYS}, {"droneMG", GUN_SSAO}, {"dude", FIGURE}},
                    "SSAO skinned");
    ExpectModelList(s.GetSsaoPass().GetStatics(), statics, "SSAO statics");

    EXPECT_EQ(s.GetCubeMapPass().GetKind(), CubeMapPass::Kind::Unlit);
    // The capture is taken from the jar's own position, and the jar's three parts are in neither
    // of these two lists. The gun is left out as well.
    ExpectModelList(s.GetCubeMapPass().GetSkinned(), {{"drone", ALWAYS}, {"dude", FIGURE}}, "cube-map skinned");
    ExpectModelList(s.GetCubeMapPass().GetStatics(),
                    {{"bigDoor", ALWAYS},
                     {"smallDoor", ALWAYS},
                     {"hangar", ALWAYS},
                     {"hangar boxes", ALWAYS},
                     {"hangar boxes2", ALWAYS}},
                    "cube-map statics");
    // The jar is the only model that shows the capture (the glass pass below).
    ExpectModelList(s.GetCubeMapPass().GetReaders(), {{"tavGlas", ALWAYS}}, "cube-map readers");

    // The figure masks the sphere at every time, drawn or not.
    EXPECT_EQ(CatalogueName(s.GetHeatMaskPass().GetSphere()), "sphere");
    // These models hide the heat sphere where they stand in front of it. The small and the big
    // door and the parts of the jar are not among them.
    ExpectModelList(s.GetHeatMaskPass().GetStaticOccluders(),
                    {{"hangar", ALWAYS}, {"hangar boxes", ALWAYS}, {"hangar boxes2", ALWAYS}},
                    "heat-mask static occluders");
    ExpectModelList(s.GetHeatMaskPass().GetSkinnedOccluders(), {{"drone", ALWAYS}, {"dude", ALWAYS}},
                    "heat-mask skinned occluders");

    // The factor scales with a polygon's slope and the units add a constant step in depth.
    // Together they shift the stored depth a little, so that lit surfaces do not shadow themselves
    // in stripes.
    EXPECT_FLOAT_EQ(s.GetShadowPass().GetOffsetFactor(), 1.1f);
    EXPECT_FLOAT_EQ(s.GetShadowPass().GetOffsetUnits(), 4.0f);
    ExpectModelList(s.GetShadowPass().GetSkinned(), {{"drone", ALWAYS}, {"droneMG", GUN_SHADOW}, {"dude", FIGURE}},
                    "shadow skinned");
    ExpectModelList(s.GetShadowPass().GetStatics(), statics, "shadow statics");

    // The drone group draws with one program whatever the normal-mapping switch says. The figure
    // and the hangar group have a second program for it, which the frame test below checks with
    // the switch on and off.
    EXPECT_EQ(s.GetDronePass().GetProgram(), "blinnphong animation ex");
    EXPECT_EQ(s.GetDronePass().GetNormalMappedProgram(), "");
    ExpectModelList(s.GetDronePass().GetModels(), {{"drone", ALWAYS}, {"droneMG", GUN_DRAWN}}, "drone pass");
    EXPECT_EQ(s.GetFigurePass().GetProgram(), "blinnphong animation ex");
    EXPECT_EQ(s.GetFigurePass().GetNormalMappedProgram(), "blinnphong nm animation ex");
    ExpectModelList(s.GetFigurePass().GetModels(), {{"dude", FIGURE}}, "figure pass");
    EXPECT_EQ(s.GetDoorPass().GetProgram(), "blinnphong ex");
    EXPECT_EQ(s.GetDoorPass().GetNormalMappedProgram(), "");
    ExpectModelList(s.GetDoorPass().GetModels(), {{"bigDoor", ALWAYS}, {"smallDoor", ALWAYS}}, "door pass");
    EXPECT_EQ(s.GetHangarPass().GetProgram(), "blinnphong ex");
    EXPECT_EQ(s.GetHangarPass().GetNormalMappedProgram(), "blinnphong nm ex");
    // The boxes are listed ahead of the hangar itself, in contrast to the static list above.
    ExpectModelList(s.GetHangarPass().GetModels(),
                    {{"hangar boxes", ALWAYS}, {"hangar boxes2", ALWAYS}, {"hangar", ALWAYS}}, "hangar pass");

    const GlassPass& glass = s.GetGlassPass();
    EXPECT_EQ(glass.GetOpaqueProgram(), "blinnphong ex");
    // The cap and the inner part are opaque and have a list of their own, apart from the glass,
    // which is blended additively and reads the cube map.
    ExpectModelList(glass.GetOpaque(), {{"tavCap", ALWAYS}, {"tavTav", ALWAYS}}, "glass pass, opaque");
    ExpectModelList(glass.GetGlass(), {{"tavGlas", ALWAYS}}, "glass pass, glass");
    EXPECT_TRUE(glass.GetAdditive());
    EXPECT_FLOAT_EQ(glass.GetRefractionPower(), 1.4f);

    ExpectSmokeAndDust("smoke particles ex", "dust particles ex");
}

// The expected list is put together from three parts: a head and a tail from shared helpers and,
// between them, the rows written out here for this scene.
TEST_F(TavSceneTablesTest, EditorListInOrder)
{
    HelloTavScene& s = Scene();
    // The editor is dereferenced in the call below, so a missing one has to stop the test here.
    ASSERT_NE(s.GetEditor(), nullptr);
    // The objects the scene exposes by identity; the rest by name and kind.
    ExpectEditorList(
        *s.GetEditor(),
        JoinRows(HangarEditorHead(s),
                 {
                     {"Spotlight", &s.GetSpotlight(), "Spotlight on GameVertex"},
                     {"spotLight ShadowCamera(0)", s.GetSpotlight().GetShadowCamera(0), "shadow camera of Spotlight"},
                     {"Tav Glass", s.GetJar(), "model tavGlas"},
                     {"Tav Cap", "model tavCap on Tav Glass"},
                     {"Tav Tav", "model tavTav on Tav Glass"},
                     {"Hangar", "model hangar"},
                     {"boxes 2", "model hangar boxes2"},
                     {"small door", "model smallDoor"},
                     {"big door", "model bigDoor"},
                     {"DroneMG", s.GetDroneMG(), "model droneMG on Drone"},
                     {"muzzleFlas", "MuzzleFlash on DroneMG"},
                     {"muzzleLight", &s.GetMuzzleLight(), "PositionalLight on muzzleFlas"},
                     {"Drone", s.GetDrone(), "model drone"},
                     {"Drone look helper", &s.GetDroneLookHelper(), "GameObject"},
                     {"Dude", s.GetDude(), "model dude"},
                     {"HOOOK", "GameObject"},
                 },
                 HangarEditorTail(s)),
        "hangar editor");
}

// Compares the whole motion list, including its order. The order matters because the motions run
// one after another in a frame and later ones work on what earlier ones have set.
TEST_F(TavSceneTablesTest, MotionListInOrder)
{
    GameModel* drone = Scene().GetDrone();
    GameModel* gun = Scene().GetDroneMG();
    GameModel* figure = Scene().GetDude();
    // The table asks these three models for their clip lengths while it is being built, so they
    // must exist before that.
    ASSERT_TRUE(drone && gun && figure);
    // The clip motions end after their clips (times x length / speed), read from the models.
    auto clipEnd = [](GameModel* model, const char* clip, double start, int times, double speed)
    { return start + times * model->GetClipDuration(MakeFourCC(clip)) / speed; };
    // The targets are compared by identity, so the rows name the scene's own objects through their
    // common base class.
    const GameObject* camera = &Scene().GetDemoCamera();
    const GameObject* mainLight = &Scene().GetMainLight();
    const GameObject* focus = &Scene().GetFocusObject();
    const GameObject* lookHelper = &Scene().GetDroneLookHelper();
    const GameObject* jar = Scene().GetJar();
    ASSERT_NE(jar, nullptr);
    // Times are scene times, and {} stands for a motion without a start or an end. A shake ends
    // after its count times 0.025 s: 1.5 + 65 x 0.025 = 3.125. A clip ends after count x length /
    // speed, so 'wfir' x20 at speed 2.5 lasts 8 clip lengths from 44 s. The drone's sine comes
    // after its straight motions, which set the height anew, and the look-at motions come last,
    // when the places of the frame are settled.
    const std::vector<MotionRow> table = {
        {"EllipticalXZMotion", mainLight, {}, {}, ""},
        {"AlignUpVectorTowards", mainLight, {}, {}, "", nullptr, "towards \"HOOOK\""},
        {"WildShakeMotion", camera, 1.5, 1.5 + 65 * 0.025, ""},
        {"AnimateNTimesMotion", drone, 4.0, clipEnd(drone, "aaaw", 4.0, 1, 1.0), "", nullptr, "'aaaw' x1 speed 1"},
        {"StraightMotion", camera, 4.0, 8.0, "linear"},
        {"StraightMotion", camera, 9.0, 15.0, "linear"},
        {"StraightMotion", camera, 15.0, 35.0, "linear"},
        {"StraightMotion", camera, 35.0, 38.0, "linear"},
        {"StraightMotion", camera, 38.0, 41.0, "linear"},
        {"StraightMotion", camera, 41.0, 44.0, "linear"},
        {"StraightMotion", camera, 44.0, 48.0, "linear"},
        {"StraightMotion", camera, 48.0, 56.0, "linear"},
        {"StraightMotion", camera, 56.0, 65.0, "linear"},
        {"StraightMotion", drone, 0.0, 5.0, "linear"},
        {"StraightMotion", drone, 5.0, 15.0, "linear"},
        {"StraightMotion", drone, 15.0, 21.0, "EaseInOutQuad"},
        {"StraightMotion", drone, 21.0, 22.0, "linear"},
        {"StraightMotion", drone, 22.0, 27.0, "EaseInOutQuad"},
        {"WildShakeMotion", camera, 27.0, 27.0 + 37 * 0.025, ""},
        {"AnimateNTimesMotion", drone, 27.0, clipEnd(drone, "whaa", 27.0, 1, 1.0), "", nullptr, "'whaa' x1 speed 1"},
        {"AnimateNTimesMotion", drone, 30.0, clipEnd(drone, "rud", 30.0, 1, 1.5), "", nullptr, "'rud' x1 speed 1.5"},
        {"StraightMotion", lookHelper, 30.0, 40.0, "linear"},
        {"AnimateNTimesMotion", figure, 30.0, clipEnd(figure, "noo1", 30.0, 1, 1.0), "", nullptr, "'noo1' x1 speed 1"},
        {"AnimateNTimesMotion", figure, 35.0, clipEnd(figure, "noo2", 35.0, 1, 1.0), "", nullptr, "'noo2' x1 speed 1"},
        {"AnimateNTimesMotion", drone, 41.0, clipEnd(drone, "hate", 41.0, 1, 0.75), "", nullptr,
         "'hate' x1 speed 0.75"},
        {"AnimateNTimesMotion", gun, 42.0, clipEnd(gun, "wout", 42.0, 1, 2.5), "", nullptr, "'wout' x1 speed 2.5"},
        {"AnimateNTimesMotion", gun, 44.0, clipEnd(gun, "wfir", 44.0, 20, 2.5), "", nullptr, "'wfir' x20 speed 2.5"},
        {"AnimateNTimesMotion", drone, 56.0, clipEnd(drone, "aaaw", 56.0, 1, 0.75), "", nullptr,
         "'aaaw' x1 speed 0.75"},
        {"StraightMotion", drone, 27.0, 56.0, "linear"},
        {"StraightMotion", drone, 56.0, 65.0, "linear"},
        {"SinusYMotion", drone, {}, {}, ""},
        {"UserDefinedMotion", nullptr, {}, {}, ""},
        {"StraightMotion", focus, 33.0, 34.0, "linear"},
        {"StraightMotion", lookHelper, 56.0, 100.0, "linear"},
        {"StraightMotion", figure, 38.0, 41.0, "linear"},
        {"StraightMotion", figure, 48.0, 54.0, "linear"},
        {"AnimateNTimesMotion", figure, 38.0, clipEnd(figure, "walk", 38.0, 4, 1.0), "", nullptr, "'walk' x4 speed 1"},
        {"AnimateNTimesMotion", figure, 48.0, clipEnd(figure, "run", 48.0, 8, 1.0), "", nullptr, "'run' x8 speed 1"},
        {"TimedLookAtMotion", camera, 9.0, 27.0, "", jar},
        {"TimedLookAtMotion", drone, 15.0, 100.0, "", lookHelper},
        {"TimedLookAtMotion", camera, 33.0, 100.0, "", focus},
    };
    // The scene's start time goes along because the table counts from the start of the scene while
    // the motions run on the loop's clock.
    ExpectMotionList(Scene().GetMotions(), Scene().GetSceneStartTime(), table, "hangar motions");
}

/// One light as the frame's LightData should carry it.
struct LightRow
{
    // Also the key by which positionOf finds the light in the scene, so it must be spelled as
    // there.
    const char* light;
    glm::vec3 diffuse;
    glm::vec3 specular;
    // For the muzzle light both attenuations are 0 as a mark; the test works out the real values
    // from the clock.
    float linear;
    float quadratic;
};

// Checks the same rows twice at each time: on the list the scene makes and on the copies that the
// lit passes received in the drawn frame. A light that is right in the scene but lost on the way
// to a pass would show up in the second check.
TEST_F(TavSceneTablesTest, LightListAtChosenTimes)
{
    const LightRow jar{"jar light", {0.9f, 0.3f, 0.0f}, {0.9f, 0.3f, 0.0f}, 0.01f, 0.05f};
    const LightRow flash{"posLight1", {0.6f, 0.0f, 0.0f}, {0.0f, 0.6f, 0.0f}, 0.7f, 1.0f};
    // The muzzle light's attenuations flicker with the clock; 0 marks them (filled in below).
    const LightRow muzzle{"muzzleLight", {1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f, 0.0f};
    // The positional lights without the flash light: it comes after the jar light whenever its
    // timer lights it (from the first frame on, then every restart just over 2 s apart).
    struct Row
    {
        double t;
        std::vector<LightRow> positional;
    };
    // 44.0 and 56.0 lie on the edges of the firing window, which is open, so the muzzle light is
    // missing there; 44.5 and 55.9 lie inside it.
    const Row rows[] = {
        {1.0 / 30.0, {jar}},   {1.0, {jar}},          {30.0, {jar}}, {44.0, {jar}},
        {44.5, {jar, muzzle}}, {55.9, {jar, muzzle}}, {56.0, {jar}}, {70.0, {jar}},
    };
    // Looks the position up at the moment of the check, since the muzzle light rides on the moving
    // gun. A name other than the first two means the muzzle light, so a new light needs its own
    // branch.
    auto positionOf = [this](const std::string& name)
    {
        PositionalLight& light = name == "jar light"   ? Scene().GetJarLight()
                                 : name == "posLight1" ? Scene().GetFlashLight()
                                                       : Scene().GetMuzzleLight();
        // The fourth column of the matrix holds the translation.
        return glm::vec3(light.GetTransform()[3]);
    };
    auto expectRow = [&](const Row& row, const LightData& lights, const std::string& at)
    {
        const GameTime& time = Harness().Time();
        EXPECT_EQ(lights.m_ambientLightColor, glm::vec3(0.04f)) << at;
        EXPECT_EQ(lights.m_numDirLights, 0u) << at;

        // A copy, because the flash light may have to be inserted and the table rows are constant.
        std::vector<LightRow> positional = row.positional;
        // Of the rows, only the one at 1/30 s is this early. It makes sure that the lit flash is
        // really met once and not merely allowed for.
        if (row.t < 0.15)
        {
            EXPECT_TRUE(Scene().IsFlashLit(time)) << "the first frame restarts the flash timer";
        }
        // The flash goes second, straight after the jar light, and pushes the muzzle light back:
        // at 44.5 s with the flash lit the order is jar, flash, muzzle. This needs the jar light
        // at the head of each row, as the table has it.
        if (Scene().IsFlashLit(time))
            positional.insert(positional.begin() + 1, flash);
        // Has to be fatal, since the loop below uses the expected count to index the light arrays.
        ASSERT_EQ(lights.m_numPosLights, positional.size()) << at;
        for (size_t i = 0; i < positional.size(); ++i)
        {
            const LightRow& expected = positional[i];
            const std::string slot = at + ", positional " + std::to_string(i) + " " + expected.light;
            // Compared exactly, without a tolerance: position and colours should arrive as the
            // scene's lights hold them.
            EXPECT_EQ(lights.m_posLightPosition[i], positionOf(expected.light)) << slot;
            EXPECT_EQ(lights.m_posLightDiffuseColor[i], expected.diffuse) << slot;
            EXPECT_EQ(lights.m_posLightSpecularColor[i], expected.specular) << slot;
            if (std::string(expected.light) == "muzzleLight")
            {
                // |0.5 sin(10 now) + 0.3| and |0.5 cos(10 now) + 0.4|, the product in single precision.
                const float phase = 10.0f * static_cast<float>(time.now);
                // The absolute value matters: at sin = -1 the sum is -0.2, which becomes 0.2. In
                // the same way the quadratic part at cos = -1 becomes 0.1.
                EXPECT_FLOAT_EQ(lights.m_posLightLinearAttenuation[i], std::fabs(0.5f * std::sin(phase) + 0.3f))
                    << slot;
                EXPECT_FLOAT_EQ(lights.m_posLightQuadraticAttenuation[i], std::fabs(0.5f * std::cos(phase) + 0.4f))
                    << slot;
            }
            else
            {
                EXPECT_FLOAT_EQ(lights.m_posLightLinearAttenuation[i], expected.linear) << slot;
                EXPECT_FLOAT_EQ(lights.m_posLightQuadraticAttenuation[i], expected.quadratic) << slot;
            }
        }
        // The main light is the only spot and the only shadow; the drone's spotlight lights nothing.
        ASSERT_EQ(lights.m_numSpotLights, 1u) << at;
        // Compared by address, so it must be the scene's main light and not another one with equal
        // values.
        EXPECT_EQ(lights.m_spotLights[0], &Scene().GetMainLight()) << at;
        EXPECT_EQ(lights.m_spotLightDiffuseColor[0], glm::vec3(1.0f)) << at;
        EXPECT_EQ(lights.m_spotLightSpecularColor[0], glm::vec3(1.0f)) << at;
        EXPECT_FLOAT_EQ(lights.m_spotLightLinearAttenuation[0], 0.004638f) << at;
        EXPECT_FLOAT_EQ(lights.m_spotLightQuadraticAttenuation[0], 0.000576f) << at;
        // The cutoff is a cosine: 0.777 is about 39 degrees. A larger number would make a narrower
        // cone.
        EXPECT_FLOAT_EQ(lights.m_spotLightCosCutoff[0], 0.777f) << at;
        EXPECT_FLOAT_EQ(lights.m_spotLightCosCutoffWidth[0], 0.1f) << at;
        EXPECT_EQ(lights.m_spotLightShadow0.m_light, &Scene().GetMainLight()) << at;
        EXPECT_EQ(lights.m_spotLightShadow1.m_enabled, 0) << at;
    };
    for (const Row& row : rows)
    {
        Harness().AdvanceTo(row.t);
        const std::string at = "t = " + std::to_string(row.t);
        // Made at the very time the frame below is drawn at, so one row serves for this list and
        // for the ones the passes receive.
        expectRow(row, Scene().MakeLightData(Harness().Time()), at);
        // The same list reaches every pass that lights what it draws; the cube map is drawn unlit.
        const RecordedRuns lit({{"drone pass", &Scene().GetDronePass().GetReceived()},
                                {"figure pass", &Scene().GetFigurePass().GetReceived()},
                                {"door pass", &Scene().GetDoorPass().GetReceived()},
                                {"hangar pass", &Scene().GetHangarPass().GetReceived()},
                                {"glass pass", &Scene().GetGlassPass().GetReceived()},
                                {"particle pass", &Scene().GetParticlePass().GetReceived()}});
        // The records above have to be set up before this draw, because the next line counts the
        // runs made since then.
        Harness().Draw();
        lit.ExpectRunsSince(1, at);
        for (const NamedInput& named : lit.Inputs())
        {
            EXPECT_TRUE(named.input->hasLights) << at << ": " << named.pass;
            // A fatal failure inside the lambda only leaves the lambda. This wrapper passes it on,
            // so the test stops at the first pass with a wrong list.
            ASSERT_NO_FATAL_FAILURE(expectRow(row, named.input->lights, at + ", given to the " + named.pass));
        }
        // Looks at the same frame as the lit passes, so the flag tells what this draw gave the
        // cube-map pass.
        EXPECT_FALSE(Scene().GetCubeMapPass().GetReceived().hasLights) << at << ": the cube map is drawn unlit";
    }
}

// What Draw hands each pass in a frame: the active camera and the scene time, the targets, the
// jar's position as the cube map's centre, the main light's shadow camera, the SSAO parameters,
// the programs the lit groups choose with the normal-mapping switch, the splatters while
// 48 < t < 56, the overlays and the composition's values.
TEST_F(TavSceneTablesTest, WhatEachPassIsGivenInTheFrame)
{
    // The comparisons below set the targets, programs and cameras a pass received against the
    // scene's own objects, by address or identity and not by name.
    HelloTavScene& s = Scene();
    SceneTargets& targets = s.GetTargets();
    // Typed by hand rather than read from the scene, so that a jar standing in the wrong place
    // would be noticed too.
    const glm::vec3 jar(-50.010464f, 4.559988f, 94.19758f);
    struct At
    {
        double t;
        bool quakeCamera;
        bool normalMapping;
        bool firing; ///< the muzzle flash is drawn (44 < t < 56)
        bool splatter;
        // No value means that the black layer is not drawn at all, which is different from being
        // drawn with alpha 0.
        std::optional<float> blackAlpha;
        Composition composition;
    };
    // The rows cover the phases of the script: 43.9 s is just before the gun fires, and 50 s has
    // the first splatter without black. At 52.5 s the black is half in (0.5 of 1 s) and at 57.5 s
    // half out (1 - 1.5 / 3 = 0.5). Normal mapping is on in some rows and off in others, and one
    // row is seen through the free-fly camera.
    const std::vector<At> table = {
        {2.0, false, true, false, false, {}, Composition::DofAndHeat},
        {20.0, false, false, false, false, {}, Composition::HeatDistortion},
        {43.9, false, true, false, false, {}, Composition::DofAndHeat},
        {45.0, false, true, true, false, {}, Composition::DofAndHeat},
        {50.0, false, false, true, true, {}, Composition::DofAndHeat},
        {52.5, true, true, true, true, 0.5f, Composition::DofAndHeat},
        {57.5, false, true, false, false, 0.5f, Composition::DofAndHeat},
    };
    for (const At& at : table)
    {
        // Enter swaps the cameras; a row names the one it is drawn through.
        AdvanceThroughCamera(Harness(), s, at.t, at.quakeCamera);
        // A global switch that is set afresh for each row before the draw. The last row leaves it
        // on.
        GlobalRegistry::GetInstance().m_normalMappingEnabled = at.normalMapping;
        const std::string when = "t " + std::to_string(at.t);
        Camera* camera = s.GetActiveCamera();
        // Fatal, because with the wrong camera active the camera checks of this row would mean
        // nothing.
        ASSERT_EQ(camera, at.quakeCamera ? static_cast<Camera*>(s.GetQuakeCamera()) : &s.GetDemoCamera()) << when;

        // The records are grouped by what can be asked of them. The SSAO apply pass is checked for
        // its run and its textures, not for a camera or a scene time, so it is kept out of the
        // timed group.
        const RecordedRuns applied({{"SSAO apply", &s.GetSsaoApplyPass().GetReceived()}});
        const RecordedRuns timed({{"cube-map pass", &s.GetCubeMapPass().GetReceived()},
                                  {"heat-mask pass", &s.GetHeatMaskPass().GetReceived()},
                                  {"SSAO pass", &s.GetSsaoPass().GetReceived()},
                                  {"drone pass", &s.GetDronePass().GetReceived()},
                                  {"figure pass", &s.GetFigurePass().GetReceived()},
                                  {"door pass", &s.GetDoorPass().GetReceived()},
                                  {"hangar pass", &s.GetHangarPass().GetReceived()},
                                  {"glass pass", &s.GetGlassPass().GetReceived()},
                                  {"composition", &s.GetCompositionPass().GetReceived()}});
        // Apart from the timed group as well: for the particles the camera is checked, but not the
        // scene time.
        const RecordedRuns particles({{"particle pass", &s.GetParticlePass().GetReceived()}});
        const RecordedRuns splatters({{"blood-splatter pass", &s.GetBloodSplatterPass().GetReceived()}});
        // These counters keep growing over the rows, so their values before the draw are kept and
        // the differences are compared afterwards.
        const uint64_t shadowRuns = s.GetShadowPass().GetReceived().runs;
        const uint64_t blackRuns = s.GetBlackPass().GetReceivedRuns();
        const uint64_t flashDraws = s.GetMuzzleFlash().GetDrawCount();
        Harness().Draw();
        // The scene time the passes should have been given, taken from the harness instead of the
        // row, as the clock moves in frames and need not stop exactly on the row's time.
        const double t = Harness().SceneTime();

        timed.ExpectRunsSince(1, when);
        applied.ExpectRunsSince(1, when);
        timed.ExpectGiven(camera, t, when);
        particles.ExpectRunsSince(1, when);
        EXPECT_EQ(s.GetParticlePass().GetReceived().camera, camera) << when;

        // The cube map is drawn into here and read by the glass pass further down. Checking both
        // ends shows that the jar mirrors the picture captured in this frame's target.
        EXPECT_EQ(s.GetCubeMapPass().GetReceived().target, targets.GetCubeMapRT()) << when;
        ExpectNear(s.GetCubeMapPass().GetReceivedCentre(), jar, 1e-4f, when + ": cube-map centre");
        EXPECT_EQ(s.GetHeatMaskPass().GetReceived().target, targets.GetHeatMaskRT()) << when;
        // Given the SSAO pass, the apply pass and the targets together, as it has to follow the
        // texture from the end of the one to the start of the other.
        ExpectSsaoChainEndApplied(s.GetSsaoPass().GetReceived(), s.GetSsaoApplyPass().GetReceived(), targets, when);
        EXPECT_EQ(s.GetGlassPass().GetReceived().source, targets.GetCubeMapRT()) << when;
        EXPECT_EQ(s.GetGlassPass().GetReceived().program, CatalogueProgram("glasBlinnPhong")) << when;
        EXPECT_EQ(s.GetCompositionPass().GetReceived().source, targets.GetSceneRT()) << when;
        // Without this the next line would also pass if the target and the mask were both null.
        EXPECT_NE(targets.GetHeatMaskRT(), nullptr) << when;
        EXPECT_EQ(s.GetCompositionPass().GetReceived().mask, targets.GetHeatMaskRT()) << when;

        const ShadowMapPass& shadow = s.GetShadowPass();
        const ShadowCamera* mainCamera = s.GetMainLight().GetShadowCamera(0);
        // The shadow checks below read the render texture through this pointer.
        ASSERT_NE(mainCamera, nullptr);
        EXPECT_EQ(shadow.GetReceived().runs - shadowRuns, 1u) << when << ": shadow maps drawn";
        // The shadow pass sees the scene from the main light, so it must get that light's shadow
        // camera, whichever camera the viewer has chosen.
        EXPECT_EQ(shadow.GetReceived().camera, mainCamera) << when;
        EXPECT_EQ(shadow.GetReceived().target, mainCamera->GetRenderTexture()) << when;
        EXPECT_DOUBLE_EQ(shadow.GetReceived().sceneTime, t) << when;

        ExpectStartSsaoGiven(s.GetSsaoPass().GetReceivedParameters(), when);

        EXPECT_EQ(s.GetDronePass().GetReceived().program, CatalogueProgram("blinnphong animation ex")) << when;
        // The switch picks the program here and for the hangar group. The drone and the doors
        // expect the same program in every row.
        EXPECT_EQ(s.GetFigurePass().GetReceived().program,
                  CatalogueProgram(at.normalMapping ? "blinnphong nm animation ex" : "blinnphong animation ex"))
            << when;
        EXPECT_EQ(s.GetDoorPass().GetReceived().program, CatalogueProgram("blinnphong ex")) << when;
        EXPECT_EQ(s.GetHangarPass().GetReceived().program,
                  CatalogueProgram(at.normalMapping ? "blinnphong nm ex" : "blinnphong ex"))
            << when;
        EXPECT_EQ(s.GetParticlePass().GetReceived().program, CatalogueProgram("smoke particles ex")) << when;
        EXPECT_EQ(s.GetParticlePass().GetReceivedDustProgram(), CatalogueProgram("dust particles ex")) << when;

        // The muzzle flash through the active camera, on the loop's clock.
        EXPECT_EQ(s.GetMuzzleFlash().GetDrawCount() - flashDraws, at.firing ? 1u : 0u) << when << ": muzzle flash";
        if (at.firing)
        {
            EXPECT_EQ(s.GetMuzzleFlash().GetLastDrawCamera(), camera) << when;
            // The flash is animated on the loop's clock, which is not the scene time t used for
            // the passes above.
            EXPECT_DOUBLE_EQ(s.GetMuzzleFlash().GetLastDrawElapsed(), Harness().Time().elapsed) << when;
        }
        // Inside the splatter window one run is expected, outside it none, and so there is
        // something given to compare only in the first case.
        splatters.ExpectRunsSince(at.splatter ? 1 : 0, when);
        if (at.splatter)
            splatters.ExpectGiven(nullptr, t, when);
        EXPECT_EQ(s.GetBlackPass().GetReceivedRuns() - blackRuns, at.blackAlpha ? 1u : 0u) << when << ": black";
        if (at.blackAlpha)
        {
            // The tolerance leaves room for the frame's time: in the 1 s fade at 52 s the alpha
            // moves by 0.002 in two milliseconds.
            EXPECT_NEAR(s.GetBlackPass().GetReceivedColor().a, *at.blackAlpha, 2e-3f) << when;
            EXPECT_EQ(glm::vec3(s.GetBlackPass().GetReceivedColor()), glm::vec3(0.0f)) << when;
        }

        // The values as the composition received them in this draw, not as they were configured,
        // so they show the result of the switch and the script together.
        const CompositionPass::Values& composed = s.GetCompositionPass().GetReceivedValues();
        EXPECT_EQ(composed.composition, at.composition) << when;
        // Compared with the scene's present factor instead of a typed number, so the check is that
        // the value is handed on unchanged.
        EXPECT_FLOAT_EQ(composed.heatFactor, s.GetHeatFactor()) << when;
        EXPECT_TRUE(composed.hasShaderTime) << when;
        // Twice the elapsed time: 10 s on the loop's clock give 20. With the scene time instead,
        // the distortion would be tied to the script.
        EXPECT_FLOAT_EQ(composed.shaderTime, static_cast<float>(Harness().Time().elapsed) * 2.0f)
            << when << ": the distortion runs on the loop's clock";
    }
}

TEST_F(TavSceneTablesTest, SpotlightRidesExactlyOnVertex4500OfTheBody)
{
    GameModel* drone = Scene().GetDrone();
    ASSERT_NE(drone, nullptr);
    // The helper gets the light and the drone and compares the two where the script has them now.
    // The drone is passed by reference, hence the null check before it.
    ExpectOnDroneLamp(Scene().GetSpotlight(), *drone, "the drone's spotlight");
}

} // namespace
} // namespace tav
