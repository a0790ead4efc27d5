// The impossible-room scene's lists as it configures them, each compared with a table typed from
// the scene's description: the time windows of its frame, the models of each pass, the editor
// list, the motion list, the lights of the frame at chosen times (as the scene makes them and as
// each pass received them in the frame drawn) and what each pass is given in a frame.
#include "assets/RenderTexture.h"
#include "demo/HelloImpossibROOMScene.h"
#include "demo/SceneObjects.h"
#include "engine/FourCC.h"
#include "engine/GlobalRegistry.h"
#include "engine/LogCapture.h"
#include "scene/GameModel.h"
#include "scene/QuakeCamera.h"
#include "scene/ShadowCamera.h"
#include "tests/support/EditorRows.h"
#include "tests/support/HangarChecks.h"
#include "tests/support/MotionRows.h"
#include "tests/support/PassInputs.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/SceneTables.h"
#include "tests/support/StartedSceneTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tav
{
namespace
{

// Checks the impossible-room scene against tables typed by hand, first as configured and then in
// motion. The first four tests read windows, model lists, editor rows and motions straight from
// the started scene without drawing. The last two carry one scene forward through rising times:
// they advance the harness, take the passes' run counts, draw a frame, and compare what each pass
// recorded with the row for that time. That order matters, since the counts have to be taken
// before the draw and the records read after it.
constexpr double START = 5.0;
// Handed to the base with START, so that whatever the scene draws at random repeats from run to
// run.
constexpr uint32_t SEED = 1234;
// Every model row below uses this window: the models themselves have no time limits, and what
// changes with time is which lights and passes are on.
const TimeWindow ALWAYS = TimeWindow::Always();

class ImpossibROOMSceneTablesTest : public StartedSceneTest<HelloImpossibROOMScene>
{
protected:
    // GoogleTest makes a new fixture object for each TEST_F, so the start time and the seed are
    // passed to the base afresh for every test.
    ImpossibROOMSceneTablesTest() : StartedSceneTest(START, SEED) {}
};

// Compares whole window objects, not samples of them, so a moved bound shows even at a time that
// the frame tests never visit.
TEST_F(ImpossibROOMSceneTablesTest, TimeWindowsOfTheFrame)
{
    // Mask and god rays while t <= 15; depth of field while t < 10 or t > 30.
    EXPECT_EQ(Scene().GetGodRaysWindow(), TimeWindow::UpTo(15.0));
    const CompositionSettings& composition = Scene().GetCompositionPass().GetSettings();
    // The bounds are part of the check: UpTo includes its own, Before and After leave theirs out.
    // At exactly 15 s the rays are still drawn, while at exactly 10 s and 30 s there is no depth
    // of field.
    EXPECT_EQ(composition.dofWindow, TimeWindow::Before(10.0).Or(TimeWindow::After(30.0)));
    EXPECT_FALSE(composition.plainCopy);

    // The god-ray spotlight lights the frame while t <= 10, measured on the loop's clock.
    EXPECT_TRUE(HelloImpossibROOMScene::GodRayLightOn(START + 10.0, START));
    // Both arguments are on the loop's clock. With a start of 5, a time of 15 is 10 s into the
    // scene and still lit; one nanosecond more is already dark, which pins the bound as inclusive.
    EXPECT_FALSE(HelloImpossibROOMScene::GodRayLightOn(START + 10.0 + 1e-9, START));
    EXPECT_TRUE(HelloImpossibROOMScene::GodRayLightOn(START + 9.0, START));
    EXPECT_FALSE(HelloImpossibROOMScene::GodRayLightOn(START + 11.0, START));
}

// Checks each pass's own list separately, because the passes do not share one: a model added to
// the scene has to be entered in every pass that should draw it, and in the tables here.
TEST_F(ImpossibROOMSceneTablesTest, ModelListsOfThePasses)
{
    const HelloImpossibROOMScene& s = Scene();
    ExpectModelList(s.GetSsaoPass().GetSkinned(), {{"drone", ALWAYS}}, "SSAO skinned");
    ExpectModelList(s.GetSsaoPass().GetStatics(),
                    {{"bigDoor", ALWAYS}, {"smallDoor", ALWAYS}, {"hangar", ALWAYS}, {"hangar boxes", ALWAYS}},
                    "SSAO statics");

    EXPECT_EQ(CatalogueName(s.GetHeatMaskPass().GetSphere()), "sphere");
    // Neither door is an occluder here, although both are in the SSAO and shadow lists. Adding one
    // to the heat mask means changing this table too.
    ExpectModelList(s.GetHeatMaskPass().GetStaticOccluders(), {{"hangar", ALWAYS}, {"hangar boxes", ALWAYS}},
                    "heat-mask static occluders");
    ExpectModelList(s.GetHeatMaskPass().GetSkinnedOccluders(), {{"drone", ALWAYS}}, "heat-mask skinned occluders");

    // EXPECT_FLOAT_EQ allows a difference of four units in the last place, which suits values such
    // as 1.1 that a float cannot hold exactly.
    EXPECT_FLOAT_EQ(s.GetShadowPass().GetOffsetFactor(), 1.1f);
    EXPECT_FLOAT_EQ(s.GetShadowPass().GetOffsetUnits(), 4.0f);
    ExpectModelList(s.GetShadowPass().GetSkinned(), {{"drone", ALWAYS}}, "shadow skinned");
    ExpectModelList(s.GetShadowPass().GetStatics(),
                    {{"bigDoor", ALWAYS}, {"smallDoor", ALWAYS}, {"hangar", ALWAYS}, {"hangar boxes", ALWAYS}},
                    "shadow statics");

    // The god-ray mask: the hallway dark blue, then the occluders black; the drone black.
    const std::vector<ColoredModels>& maskStatics = s.GetGodRayMaskPass().GetStatics();
    // An ASSERT and not an EXPECT: the lines below index groups 0 and 1, and a shorter list would
    // be read past its end.
    ASSERT_EQ(maskStatics.size(), 2u);
    ExpectModelList(maskStatics[0].models, {{"hallway", ALWAYS}}, "god-ray mask, first group");
    const glm::vec4 darkBlue(0.0392157f, 0.1294118f, 0.2117647f, 1.0f);
    // The components are typed to seven decimals, so they are compared within 1e-6 and not bit for
    // bit. Going one by one also lets the message name the channel that is off.
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(maskStatics[0].color[c], darkBlue[c], 1e-6f) << "hallway colour " << c;
    // The hallway itself is missing from the black group, as it has its own colour in the first.
    // The model hallwayGodRayMask stands in this list and in no other table of the test.
    ExpectModelList(maskStatics[1].models,
                    {{"smallDoor", ALWAYS},
                     {"bigDoor", ALWAYS},
                     {"hangar", ALWAYS},
                     {"hangar boxes", ALWAYS},
                     {"hallwayGodRayMask", ALWAYS}},
                    "god-ray mask, black group");
    // Exact comparison is fine for this colour, since 0 and 1 have exact float values.
    EXPECT_EQ(maskStatics[1].color, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    const std::vector<ColoredModels>& maskSkinned = s.GetGodRayMaskPass().GetSkinned();
    ASSERT_EQ(maskSkinned.size(), 1u);
    ExpectModelList(maskSkinned[0].models, {{"drone", ALWAYS}}, "god-ray mask, skinned");
    EXPECT_EQ(maskSkinned[0].color, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));

    // The main pass: no hallway, no mask model, no skybox.
    EXPECT_EQ(s.GetDronePass().GetProgram(), "blinnphong animation ex");
    EXPECT_EQ(s.GetDronePass().GetNormalMappedProgram(), "");
    ExpectModelList(s.GetDronePass().GetModels(), {{"drone", ALWAYS}}, "drone pass");
    EXPECT_EQ(s.GetDoorPass().GetProgram(), "blinnphong ex");
    EXPECT_EQ(s.GetDoorPass().GetNormalMappedProgram(), "");
    ExpectModelList(s.GetDoorPass().GetModels(), {{"bigDoor", ALWAYS}, {"smallDoor", ALWAYS}}, "door pass");
    EXPECT_EQ(s.GetHangarPass().GetProgram(), "blinnphong ex");
    EXPECT_EQ(s.GetHangarPass().GetNormalMappedProgram(), "blinnphong nm ex");
    // The boxes come before the hangar here, the reverse of the SSAO and shadow tables; each table
    // is written in its own pass's order.
    ExpectModelList(s.GetHangarPass().GetModels(), {{"hangar boxes", ALWAYS}, {"hangar", ALWAYS}}, "hangar pass");

    // The last test looks up the same two program names again and compares them with what the
    // particle pass received in a drawn frame.
    ExpectSmokeAndDust("smoke particles ex", "dust particles ex");
}

// Joins the room's own rows between a head and a tail built by the shared hangar helpers, so only
// the middle part is this scene's to maintain.
TEST_F(ImpossibROOMSceneTablesTest, EditorListInOrder)
{
    HelloImpossibROOMScene& s = Scene();
    // The editor is dereferenced in the call below, so a null has to end the test here.
    ASSERT_NE(s.GetEditor(), nullptr);
    // The objects the scene exposes by identity; the rest by name and kind.
    ExpectEditorList(
        *s.GetEditor(),
        JoinRows(HangarEditorHead(s),
                 {
                     {"Spotlight GodRay", &s.GetGodRaySpotlight(), "Spotlight"},
                     {"Spotlight", &s.GetSpotlight(), "Spotlight on GameVertex"},
                     {"spotLight ShadowCamera(0)", s.GetSpotlight().GetShadowCamera(0), "shadow camera of Spotlight"},
                     {"Hangar", "model hangar"},
                     {"Hallway", s.GetHallway(), "model hallway"},
                     {"small door", s.GetSmallDoor(), "model smallDoor on Hallway"},
                     {"big door", s.GetBigDoor(), "model bigDoor on Hallway"},
                     {"Drone", s.GetDrone(), "model drone"},
                     {"Drone look helper", &s.GetDroneLookHelper(), "GameObject"},
                 },
                 HangarEditorTail(s)),
        "room editor");
}

// The rows follow the objects, not the clock: the drone's path, its clips, the doors, the look
// helper, then focus and camera. A new motion belongs at the place where the scene adds it.
TEST_F(ImpossibROOMSceneTablesTest, MotionListInOrder)
{
    GameModel* drone = Scene().GetDrone();
    // The clipEnd lambda calls through this pointer while the table is being built, so a null has
    // to stop the test first.
    ASSERT_NE(drone, nullptr);
    // The clip motions end after their clip's length (at their speed), read from the model.
    auto clipEnd = [drone](const char* clip, double start, int times, double speed)
    { return start + times * drone->GetClipDuration(MakeFourCC(clip)) / speed; };
    const GameObject* camera = &Scene().GetDemoCamera();
    const GameObject* focus = &Scene().GetFocusObject();
    const GameObject* lookHelper = &Scene().GetDroneLookHelper();
    const GameObject* smallDoor = Scene().GetSmallDoor();
    const GameObject* bigDoor = Scene().GetBigDoor();
    // The rows identify their objects by pointer, and a null would no longer name a door.
    ASSERT_TRUE(smallDoor && bigDoor);
    // The drone's seven path pieces join without a gap from 0 to 44 s, each starting where the one
    // before ends, so moving one bound means moving its neighbour's. Empty braces in place of
    // start and end mark motions listed without times.
    const std::vector<MotionRow> table = {
        {"StraightMotion", drone, 0.0, 10.0, "linear"},
        {"StraightMotion", drone, 10.0, 12.0, "linear"},
        {"QuadraticBezierMotion", drone, 12.0, 19.0, "linear"},
        {"StraightMotion", drone, 19.0, 22.0, "linear"},
        {"QuadraticBezierMotion", drone, 22.0, 32.0, "linear"},
        {"StraightMotion", drone, 32.0, 40.0, "linear"},
        {"StraightMotion", drone, 40.0, 44.0, "linear"},
        {"AnimateNTimesMotion", drone, 5.5, clipEnd("lud", 5.5, 1, 2.0), "", nullptr, "'lud' x1 speed 2"},
        {"AnimateNTimesMotion", drone, 28.0, clipEnd("sud", 28.0, 1, 1.5), "", nullptr, "'sud' x1 speed 1.5"},
        {"AnimateNTimesMotion", drone, 35.0, clipEnd("lud", 35.0, 1, 1.0), "", nullptr, "'lud' x1 speed 1"},
        {"StraightMotion", smallDoor, 1.0, 6.0, "linear"},
        {"StraightMotion", bigDoor, 1.0, 7.5, "linear"},
        {"StraightMotion", lookHelper, 19.0, 22.0, "linear"},
        {"StraightMotion", lookHelper, 23.5, 28.0, "linear"},
        {"StraightMotion", lookHelper, 35.0, 37.0, "linear"},
        {"TimedLookAtMotion", drone, 10.0, 40.0, "", lookHelper},
        {"SinusYMotion", drone, {}, {}, ""},
        {"StraightMotion", focus, 10.0, 12.0, "linear"},
        {"StraightMotion", focus, 28.0, 30.0, "linear"},
        {"StraightMotion", camera, 11.0, 13.0, "EaseInOutQuad"},
        {"StraightMotion", camera, 28.0, 34.0, "EaseOutQuad"},
        {"LookAtMotion", camera, {}, {}, "", focus},
    };
    // The table's times count from the scene's start, so the start time is handed over along with
    // them.
    ExpectMotionList(Scene().GetMotions(), Scene().GetSceneStartTime(), table, "room motions");
}

/// One light as the frame's LightData should carry it.
struct LightRow
{
    // Spotlights are compared by this pointer; for the positional light it supplies only the name
    // in the failure message.
    const PositionalLight* light;
    glm::vec3 diffuse;
    glm::vec3 specular;
    float linear;
    float quadratic;
    float cosCutoff = 0.0f; ///< spotlights only
    float cutoffWidth = 0.0f;
};

// Holds each row against two sources: the list the scene makes on request and the copy every
// lighting pass recorded in the frame drawn. A failure in the second alone points to the handing
// over, not to the making.
TEST_F(ImpossibROOMSceneTablesTest, LightListAtChosenTimes)
{
    // Diffuse is pure red and specular pure green, so swapping the two would show here; the white
    // lights below could not reveal it. The cutoff fields keep their defaults, as this is no
    // spotlight.
    const LightRow flash{&Scene().GetFlashLight(), {0.6f, 0.0f, 0.0f}, {0.0f, 0.6f, 0.0f}, 0.7f, 1.0f};
    const LightRow main{&Scene().GetMainLight(), glm::vec3(1.0f), glm::vec3(1.0f), 0.004638f, 0.000576f, 0.777f, 0.1f};
    const LightRow godRay{
        &Scene().GetGodRaySpotlight(), glm::vec3(1.0f), glm::vec3(1.0f), 0.01f, 0.0001f, 0.96f, 0.02f};
    // Differs from the god-ray light only in its cutoff. The cutoffs are cosines, so a larger one
    // means a narrower cone: 0.96 is about 16 degrees off the axis, 0.9 about 26.
    const LightRow spot{&Scene().GetSpotlight(), glm::vec3(1.0f), glm::vec3(1.0f), 0.01f, 0.0001f, 0.9f, 0.02f};
    const Spotlight* mainLight = &Scene().GetMainLight();
    const Spotlight* godRayLight = &Scene().GetGodRaySpotlight();
    const Spotlight* spotlight = &Scene().GetSpotlight();
    // In each row the two shadow lights are the first two entries of spots. The rows at 10.0 and
    // 10.5 stand on either side of the moment the god-ray light leaves the list and the drone's
    // spotlight takes over the second shadow.
    struct Row
    {
        double t;
        std::vector<LightRow> positional;
        std::vector<LightRow> spots;
        const Spotlight* shadow0;
        const Spotlight* shadow1;
    };
    // The flash light is lit for 0.15 s from the first frame on, then from every restart of
    // its timer (just over 2 s apart).
    const Row rows[] = {
        {1.0 / 30.0, {flash}, {main, godRay, spot}, mainLight, godRayLight},
        {1.0, {}, {main, godRay, spot}, mainLight, godRayLight},
        {10.0, {}, {main, godRay, spot}, mainLight, godRayLight},
        {10.5, {}, {main, spot}, mainLight, spotlight},
        {30.0, {}, {main, spot}, mainLight, spotlight},
    };
    // Takes loose values because LightData keeps positional lights and spotlights in separate
    // arrays; both loops below pass their own elements in. Colours must match exactly,
    // attenuations to within float rounding.
    auto check = [](const LightRow& row, const glm::vec3& diffuse, const glm::vec3& specular, float linear,
                    float quadratic, const std::string& at)
    {
        EXPECT_EQ(diffuse, row.diffuse) << at;
        EXPECT_EQ(specular, row.specular) << at;
        EXPECT_FLOAT_EQ(linear, row.linear) << at;
        EXPECT_FLOAT_EQ(quadratic, row.quadratic) << at;
    };
    auto expectRow = [&](const Row& row, const LightData& lights, const std::string& at)
    {
        EXPECT_EQ(lights.m_ambientLightColor, glm::vec3(0.04f)) << at;
        EXPECT_EQ(lights.m_numDirLights, 0u) << at;

        // A failed ASSERT leaves only this lambda, not the test: the array reads below are skipped
        // for this list and the loop goes on with the next check.
        ASSERT_EQ(lights.m_numPosLights, row.positional.size()) << at;
        for (size_t i = 0; i < row.positional.size(); ++i)
        {
            // The only positional light here is the flash light.
            const std::string slot = at + ", positional " + std::to_string(i) + " " + row.positional[i].light->m_name;
            check(row.positional[i], lights.m_posLightDiffuseColor[i], lights.m_posLightSpecularColor[i],
                  lights.m_posLightLinearAttenuation[i], lights.m_posLightQuadraticAttenuation[i], slot);
            // Column 3 of the transform holds the translation, and the conversion to vec3 drops
            // its w.
            EXPECT_EQ(lights.m_posLightPosition[i], glm::vec3(Scene().GetFlashLight().GetTransform()[3])) << slot;
        }
        ASSERT_EQ(lights.m_numSpotLights, row.spots.size()) << at;
        for (size_t i = 0; i < row.spots.size(); ++i)
        {
            const LightRow& expected = row.spots[i];
            const std::string slot = at + ", spot " + std::to_string(i) + " " + expected.light->m_name;
            EXPECT_EQ(lights.m_spotLights[i], expected.light) << slot;
            check(expected, lights.m_spotLightDiffuseColor[i], lights.m_spotLightSpecularColor[i],
                  lights.m_spotLightLinearAttenuation[i], lights.m_spotLightQuadraticAttenuation[i], slot);
            EXPECT_FLOAT_EQ(lights.m_spotLightCosCutoff[i], expected.cosCutoff) << slot;
            EXPECT_FLOAT_EQ(lights.m_spotLightCosCutoffWidth[i], expected.cutoffWidth) << slot;
        }
        EXPECT_EQ(lights.m_spotLightShadow0.m_light, row.shadow0) << at;
        EXPECT_EQ(lights.m_spotLightShadow1.m_light, row.shadow1) << at;
        EXPECT_EQ(lights.m_spotLightShadow1.m_depthTexture,
                  Scene().SecondShadowLight(Harness().Time()).GetShadowCamera(0)->GetDepthTexture())
            << at << ": the second shadow map drawn is the one handed over";
    };
    for (const Row& row : rows)
    {
        // One scene is carried through all rows, so their times have to rise.
        Harness().AdvanceTo(row.t);
        const std::string at = "t = " + std::to_string(row.t);
        expectRow(row, Scene().MakeLightData(Harness().Time()), at);
        // The same list reaches every pass that lights what it draws.
        const RecordedRuns lit({{"drone pass", &Scene().GetDronePass().GetReceived()},
                                {"door pass", &Scene().GetDoorPass().GetReceived()},
                                {"hangar pass", &Scene().GetHangarPass().GetReceived()},
                                {"particle pass", &Scene().GetParticlePass().GetReceived()}});
        // Drawn without advancing again, so the row that held for the scene's own list also holds
        // for what the passes receive.
        Harness().Draw();
        lit.ExpectRunsSince(1, at);
        for (const NamedInput& named : lit.Inputs())
        {
            EXPECT_TRUE(named.input->hasLights) << at << ": " << named.pass;
            expectRow(row, named.input->lights, at + ", given to the " + named.pass);
        }
    }
}

// What Draw hands each pass in a frame: the active camera and the scene time, the targets, the
// shadow cameras in their order (the god-ray spotlight's up to 10 s, the drone's spotlight's after),
// the SSAO parameters, the programs the lit groups choose with the normal-mapping switch, the
// god-ray passes up to 15 s with their light position, and the composition's values.
TEST_F(ImpossibROOMSceneTablesTest, WhatEachPassIsGivenInTheFrame)
{
    HelloImpossibROOMScene& s = Scene();
    SceneTargets& targets = s.GetTargets();
    struct At
    {
        double t;
        bool quakeCamera;
        bool normalMapping;
        const Spotlight* secondShadow;
        bool godRays;
        Composition composition;
    };
    const std::vector<At> table = {
        {1.0, false, true, &s.GetGodRaySpotlight(), true, Composition::DofAndHeat},
        {10.5, false, false, &s.GetSpotlight(), true, Composition::HeatDistortion},
        {15.5, false, true, &s.GetSpotlight(), false, Composition::HeatDistortion},
        {31.0, true, true, &s.GetSpotlight(), false, Composition::DofAndHeat},
    };
    // The rows cover the combinations around the bounds: 1.0 has rays and depth of field, 10.5
    // only rays, 15.5 neither, and 31.0 depth of field again, this time through the other camera.
    for (const At& at : table)
    {
        // Enter swaps the cameras; a row names the one it is drawn through.
        AdvanceThroughCamera(Harness(), s, at.t, at.quakeCamera);
        // Set in every row before drawing, because the registry is global and the value of the row
        // before would otherwise carry over.
        GlobalRegistry::GetInstance().m_normalMappingEnabled = at.normalMapping;
        const std::string when = "t " + std::to_string(at.t);
        Camera* camera = s.GetActiveCamera();
        // The cast gives both branches the type Camera*. The check ends the test on a mismatch,
        // since the camera is the expected value for most of what follows.
        ASSERT_EQ(camera, at.quakeCamera ? static_cast<Camera*>(s.GetQuakeCamera()) : &s.GetDemoCamera()) << when;

        // The passes are grouped by what is checked after the draw: the timed ones for camera and
        // scene time, the particle pass for its camera, the SSAO apply pass for its place at the
        // end of the SSAO chain.
        const RecordedRuns applied({{"SSAO apply", &s.GetSsaoApplyPass().GetReceived()}});
        const RecordedRuns timed({{"heat-mask pass", &s.GetHeatMaskPass().GetReceived()},
                                  {"SSAO pass", &s.GetSsaoPass().GetReceived()},
                                  {"drone pass", &s.GetDronePass().GetReceived()},
                                  {"door pass", &s.GetDoorPass().GetReceived()},
                                  {"hangar pass", &s.GetHangarPass().GetReceived()},
                                  {"composition", &s.GetCompositionPass().GetReceived()}});
        const RecordedRuns particles({{"particle pass", &s.GetParticlePass().GetReceived()}});
        const RecordedRuns godRayMask({{"god-ray mask pass", &s.GetGodRayMaskPass().GetReceived()}});
        const RecordedRuns godRays({{"god-ray pass", &s.GetGodRayPass().GetReceived()}});
        // Copied as a number before the draw. This pass runs twice in a frame, once for each
        // shadow map, so its runs are counted apart from the passes that run once.
        const uint64_t shadowRuns = s.GetShadowPass().GetReceived().runs;
        Harness().Draw();
        const double t = Harness().SceneTime();

        timed.ExpectRunsSince(1, when);
        applied.ExpectRunsSince(1, when);
        timed.ExpectGiven(camera, t, when);
        particles.ExpectRunsSince(1, when);
        EXPECT_EQ(s.GetParticlePass().GetReceived().camera, camera) << when;
        EXPECT_EQ(s.GetHeatMaskPass().GetReceived().target, targets.GetHeatMaskRT()) << when;
        ExpectSsaoChainEndApplied(s.GetSsaoPass().GetReceived(), s.GetSsaoApplyPass().GetReceived(), targets, when);
        EXPECT_EQ(s.GetCompositionPass().GetReceived().source, targets.GetSceneRT()) << when;
        // Without this the comparisons of the mask target would also hold if both sides were null.
        EXPECT_NE(targets.GetHeatMaskRT(), nullptr) << when;
        EXPECT_EQ(s.GetCompositionPass().GetReceived().mask, targets.GetHeatMaskRT()) << when;

        // The god-ray mask and the rays while t <= 15, from the fixed light position.
        godRayMask.ExpectRunsSince(at.godRays ? 1 : 0, when);
        // An expected count of 0 proves that the pass was skipped. The rays go on until 15 s
        // although their spotlight goes out after 10 s, so the row at 10.5 expects one run with
        // the other shadow light.
        godRays.ExpectRunsSince(at.godRays ? 1 : 0, when);
        // In the other rows these passes did not run, so they have recorded nothing of this frame
        // to compare.
        if (at.godRays)
        {
            godRayMask.ExpectGiven(camera, t, when);
            EXPECT_EQ(s.GetGodRayMaskPass().GetReceived().target, targets.GetGodRayMaskRT()) << when;
            EXPECT_EQ(s.GetGodRayPass().GetReceived().camera, camera) << when;
            EXPECT_EQ(s.GetGodRayPass().GetReceived().source, targets.GetGodRayMaskRT()) << when;
            EXPECT_EQ(s.GetGodRayPass().GetReceivedLightPosition(), glm::vec3(6.131257f, 5.423429f, -5.933822f))
                << when;
        }

        // The main light's map, then the second shadow's.
        const ShadowMapPass& shadow = s.GetShadowPass();
        const ShadowCamera* mainCamera = s.GetMainLight().GetShadowCamera(0);
        const ShadowCamera* secondCamera = at.secondShadow->GetShadowCamera(0);
        // Both cameras are dereferenced below for their render textures.
        ASSERT_TRUE(mainCamera && secondCamera);
        EXPECT_EQ(shadow.GetReceived().runs - shadowRuns, 2u) << when << ": shadow maps drawn";
        // The index counts back from the latest run: 1 is the map drawn first, 0 the one drawn
        // last.
        EXPECT_EQ(shadow.GetReceived(1).camera, mainCamera) << when << ": first shadow map";
        EXPECT_EQ(shadow.GetReceived(1).target, mainCamera->GetRenderTexture()) << when;
        EXPECT_EQ(shadow.GetReceived(0).camera, secondCamera) << when << ": second shadow map";
        EXPECT_EQ(shadow.GetReceived(0).target, secondCamera->GetRenderTexture()) << when;
        for (size_t back : {0u, 1u})
        {
            EXPECT_DOUBLE_EQ(shadow.GetReceived(back).sceneTime, t) << when << ": shadow map " << back;
        }

        ExpectStartSsaoGiven(s.GetSsaoPass().GetReceivedParameters(), when);

        EXPECT_EQ(s.GetDronePass().GetReceived().program, CatalogueProgram("blinnphong animation ex")) << when;
        EXPECT_EQ(s.GetDoorPass().GetReceived().program, CatalogueProgram("blinnphong ex")) << when;
        // Only the hangar pass follows the switch; the drone and door passes above are expected to
        // keep one program in every row. At 10.5 the switch is off and the hangar falls back to
        // the plain program.
        EXPECT_EQ(s.GetHangarPass().GetReceived().program,
                  CatalogueProgram(at.normalMapping ? "blinnphong nm ex" : "blinnphong ex"))
            << when;
        EXPECT_EQ(s.GetParticlePass().GetReceived().program, CatalogueProgram("smoke particles ex")) << when;
        EXPECT_EQ(s.GetParticlePass().GetReceivedDustProgram(), CatalogueProgram("dust particles ex")) << when;

        const CompositionPass::Values& composed = s.GetCompositionPass().GetReceivedValues();
        EXPECT_EQ(composed.composition, at.composition) << when;
        EXPECT_FLOAT_EQ(composed.heatFactor, s.GetHeatFactor()) << when;
        EXPECT_TRUE(composed.hasShaderTime) << when;
        // Uses the elapsed time and not the scene time t: an elapsed time of 6 s gives a shader
        // time of 12.
        EXPECT_FLOAT_EQ(composed.shaderTime, static_cast<float>(Harness().Time().elapsed) * 2.0f)
            << when << ": the distortion runs on the loop's clock";
    }
}

} // namespace
} // namespace tav
