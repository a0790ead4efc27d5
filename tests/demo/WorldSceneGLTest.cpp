// The opening scene played on the harness's simulated clock: its state at the times of its
// script, the editor's hold on the replaced title, the pictures of its key moments and the
// scene without each of its models.
#include "assets/Model.h"
#include "assets/ResourceManager.h"
#include "demo/HelloWorldScene.h"
#include "effects/EditorComponent.h"
#include "effects/Text.h"
#include "engine/GlobalRegistry.h"
#include "engine/LogCapture.h"
#include "engine/Window.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/ClipBox.h"
#include "scene/QuakeCamera.h"
#include "scene/ShadowCamera.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ModelHole.h"
#include "tests/support/Nearness.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/SceneHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tav
{
namespace
{

constexpr uint32_t SEED = 1234;
constexpr double START = 5.0; // the harness's elapsed time at Start

class WorldSceneGLTest : public SceneTest
{
};

glm::vec3 WorldPosition(GameObject& object)
{
    return glm::vec3(object.GetTransform()[3]);
}

std::vector<glm::mat4> Pose(const GameModel& model)
{
    const GameMesh* mesh = model.GetGameMesh(0);
    if (!mesh || !mesh->HasBoneMatrices())
        return {};
    return std::vector<glm::mat4>(mesh->GetBoneMatrices(), mesh->GetBoneMatrices() + GameMesh::MAX_BONE_MATRICES);
}

// Worked out by hand from the motion table (the drone starts at D with look direction
// L = (0.729618, 0, -0.683851) and up (0, 1, 0); it bobs by 0.1 sin(pi x elapsed)).
const glm::vec3 DRONE_START(-35.379658f, 0.0f, 33.18209f);
const glm::vec3 HOLD(-9.614577f, 0.824396f, 9.354337f);
const glm::vec3 FOCUS_START(16.596657f, 8.176939f, 12.43389f);
const glm::vec3 P1(-33.665056f, 3.25f, 31.57504f); // D + 3.25 up + 2.35 L
const glm::vec3 CAMERA_END(-4.160627f, 3.128291f, 4.210615f);

struct Checkpoint
{
    double t;
    bool spotlight;
    bool authorsShown;
    bool institutionShown;
    Composition composition;
    std::optional<glm::vec3> drone;
    std::optional<glm::vec3> focus;
    std::optional<glm::vec3> camera;
};

TEST_F(WorldSceneGLTest, StateFollowsTheScript)
{
    const Composition heat = Composition::HeatDistortion;
    const Composition dof = Composition::DofAndHeat;
    const std::vector<Checkpoint> table = {
        {0.5, true, false, false, heat, DRONE_START + glm::vec3(0, -0.1f, 0), FOCUS_START, std::nullopt},
        {1.0, false, false, false, heat, std::nullopt, FOCUS_START, std::nullopt},
        // Half-way along the curve, whose ends coincide: the middle of start and control point.
        {10.5, false, false, false, heat, DRONE_START + glm::vec3(0, -0.1f, 0),
         glm::vec3(13.536599f, 8.347282f, 3.452081f), glm::vec3(15.830283f, 11.598459f, -19.739771f)},
        {11.0, false, false, false, heat, std::nullopt, std::nullopt, std::nullopt},
        {11.5, true, false, true, heat, std::nullopt, std::nullopt, std::nullopt},
        {15.5, true, false, true, heat, std::nullopt, std::nullopt, std::nullopt},
        // Eased half-way (0.75) from the curve's end to the glide's end.
        {20.5, true, false, false, heat, std::nullopt, glm::vec3(-3.273976f, 5.654832f, 4.00555f), std::nullopt},
        {21.0, true, false, false, heat, std::nullopt, std::nullopt, std::nullopt},
        {26.0, true, true, false, heat, std::nullopt, glm::vec3(-9.89752f, 4.81413f, 1.196103f), CAMERA_END},
        {32.5, true, false, false, heat, std::nullopt, std::nullopt, CAMERA_END},
        {36.9, true, false, false, heat, std::nullopt, std::nullopt, std::nullopt},
        {37.0, true, false, false, heat, std::nullopt, std::nullopt, std::nullopt},
        {37.5, true, false, false, dof, std::nullopt, std::nullopt, std::nullopt},
        {40.0, false, false, false, dof, std::nullopt, P1, std::nullopt},
        {41.0, false, false, false, dof, std::nullopt, P1, std::nullopt},
        // Eased half-way (0.75) to H; the focus rides 3.25 up and 2.35 ahead of the drone.
        {50.0, false, false, false, dof, glm::vec3(-16.055847f, 0.618297f, 15.311275f),
         glm::vec3(-14.341245f, 3.868297f, 13.704225f), CAMERA_END},
        {60.0, false, false, false, dof, HOLD, std::nullopt, std::nullopt},
        {63.0, false, false, false, dof, HOLD, glm::vec3(-15.861485f, 11.865054f, -3.953907f), std::nullopt},
        {69.5, false, false, false, dof, glm::vec3(-12.811636f, 1.801914f, 2.472523f),
         glm::vec3(-23.822994f, 19.655712f, -15.6551f), std::nullopt},
    };

    HelloWorldScene scene;
    scene.SeedRandomSources(SEED);
    LogCapture log;
    SceneHarness harness(scene, START);
    harness.Begin();
    ASSERT_NE(scene.GetDrone(), nullptr);
    ASSERT_NE(scene.GetEditor(), nullptr);
    EXPECT_EQ(scene.GetMotionCount(), 17u);
    const std::vector<glm::mat4> startPose = Pose(*scene.GetDrone());
    ASSERT_FALSE(startPose.empty());

    std::vector<glm::mat4> poseBeforeClips;
    for (const Checkpoint& c : table)
    {
        harness.AdvanceTo(c.t);
        harness.Draw();
        const std::string at = "t " + std::to_string(c.t);
        const LightData lights = scene.MakeLightData(harness.Time());

        EXPECT_EQ(lights.m_numDirLights, 1u) << at;
        EXPECT_EQ(lights.m_dirLightShadow.m_enabled, 1) << at;
        EXPECT_EQ(lights.m_numSpotLights, c.spotlight ? 1u : 0u) << at;
        EXPECT_EQ(lights.m_spotLightShadow0.m_enabled, c.spotlight ? 1 : 0) << at;
        // The flash light pulses only from 41 s on.
        if (c.t <= 41.0)
        {
            EXPECT_EQ(lights.m_numPosLights, 5u) << at;
            EXPECT_EQ(scene.GetFlashTimer(), -5.0) << at;
        }
        EXPECT_EQ(!scene.GetAuthorsString().empty(), c.authorsShown) << at;
        EXPECT_EQ(!scene.GetInstitutionString().empty(), c.institutionShown) << at;
        if (c.authorsShown)
        {
            EXPECT_EQ(scene.GetAuthorsString(), HelloWorldScene::AuthorsLine()) << at;
        }
        if (c.institutionShown && c.t > 14.0)
        {
            EXPECT_EQ(scene.GetInstitutionString(), HelloWorldScene::InstitutionLine()) << at;
        }
        EXPECT_EQ(scene.GetLastComposition(), c.composition) << at;
        if (c.drone)
            ExpectNear(WorldPosition(*scene.GetDrone()), *c.drone, 2e-3f, "drone at " + at);
        if (c.focus)
            ExpectNear(WorldPosition(scene.GetFocusObject()), *c.focus, 2e-3f, "focus at " + at);
        if (c.camera)
            ExpectNear(WorldPosition(scene.GetDemoCamera()), *c.camera, 2e-3f, "camera at " + at);
        // The editor's first entry is always the title that is alive now.
        ASSERT_FALSE(scene.GetEditor()->GetObjects().empty());
        EXPECT_EQ(scene.GetEditor()->GetObjects()[0], scene.GetAuthorsTitle()) << at;

        if (c.t == 32.5)
        {
            EXPECT_NEAR(scene.GetSpotlightIntensity(), 0.95f, 5e-3f);
        }
        if (c.t == 40.0)
        {
            // Dimmed to 0.2, and out of the lights although not dark.
            EXPECT_NEAR(scene.GetSpotlightIntensity(), 0.2f, 5e-3f);
            EXPECT_NEAR(scene.GetSpotlight().m_diffuse.x, 0.2f, 5e-3f);
        }
        if (c.t == 41.0)
        {
            // Nothing moves the focus between 40 and 42, and MoveFocusObject is idle at 42 exactly.
            const int32_t version = scene.GetFocusObject().m_version;
            harness.AdvanceTo(42.0);
            EXPECT_EQ(scene.GetFocusObject().m_version, version);
            ExpectNear(WorldPosition(scene.GetFocusObject()), P1, 2e-3f, "focus at 42");
            harness.Frame(1.0 / 30.0, false);
            EXPECT_GT(scene.GetFocusObject().m_version, version);
            // The first restart of the flash timer comes with the first update after 41 s.
            EXPECT_GT(scene.GetFlashTimer(), START + 41.0);
            EXPECT_LT(scene.GetFlashTimer(), START + 41.0 + 0.05);
        }
        if (c.t == 1.0)
        {
            EXPECT_EQ(Pose(*scene.GetDrone()), startPose);
        }
        if (c.t == 50.0)
            poseBeforeClips = Pose(*scene.GetDrone());
    }
    // 'leup' from 59 and 'ledn' from 63 have moved the fins away from the starting pose.
    EXPECT_EQ(poseBeforeClips, startPose);
    EXPECT_NE(Pose(*scene.GetDrone()), startPose);
    EXPECT_EQ(log.Count(LOG_ERROR), 0u) << log.Text();
    EXPECT_EQ(log.Count(LOG_WARNING), 0u) << log.Text();
}

TEST_F(WorldSceneGLTest, FlashPulsesEveryTwoSecondsFrom41)
{
    HelloWorldScene scene;
    scene.SeedRandomSources(SEED);
    SceneHarness harness(scene, START);
    harness.Begin();
    harness.AdvanceTo(40.9);
    std::vector<double> restarts;
    double last = scene.GetFlashTimer();
    int litFrames = 0;
    while (harness.SceneTime() < 47.0)
    {
        harness.Frame(1.0 / 30.0, false);
        if (scene.GetFlashTimer() != last)
        {
            last = scene.GetFlashTimer();
            restarts.push_back(last - START);
        }
        if (scene.MakeLightData(harness.Time()).m_numPosLights == 6)
            ++litFrames;
    }
    ASSERT_EQ(restarts.size(), 3u);
    EXPECT_NEAR(restarts[0], 41.0, 0.05);
    for (size_t i = 1; i < restarts.size(); ++i)
    {
        EXPECT_GT(restarts[i] - restarts[i - 1], 2.0);
        EXPECT_LT(restarts[i] - restarts[i - 1], 2.0 + 0.05);
    }
    // 0.15 s of each pulse at 30 frames per second: 4 or 5 frames.
    EXPECT_GE(litFrames, 3 * 4);
    EXPECT_LE(litFrames, 3 * 5);
}

TEST_F(WorldSceneGLTest, MoveFocusObjectActsOnlyStrictlyBetween42And61)
{
    HelloWorldScene scene;
    scene.SeedRandomSources(SEED);
    SceneHarness harness(scene, START);
    harness.Begin();
    harness.AdvanceTo(1.0);
    GameObject& focus = scene.GetFocusObject();
    struct Case
    {
        double t;
        bool acts;
    };
    for (const Case& c : {Case{41.99, false}, Case{42.0, false}, Case{42.01, true}, Case{60.99, true},
                          Case{61.0, false}, Case{65.0, false}})
    {
        GameTime time = harness.Time();
        time.elapsed = START + c.t;
        const int32_t version = focus.m_version;
        scene.MoveFocusObject(nullptr, time);
        EXPECT_EQ(focus.m_version != version, c.acts) << "t " << c.t;
    }
}

TEST_F(WorldSceneGLTest, EditorFollowsTheReplacedTitle)
{
    HelloWorldScene scene;
    scene.SeedRandomSources(SEED);
    SceneHarness harness(scene, START);
    harness.Begin();
    EditorComponent& editor = *scene.GetEditor();
    ASSERT_EQ(editor.GetObjects().size(), 20u);
    EXPECT_EQ(editor.GetObjects()[0], scene.GetAuthorsTitle());
    EXPECT_EQ(editor.GetObjects()[0]->m_name, "Text");
    EXPECT_EQ(editor.GetObjects()[19]->m_name, "smoke2");

    // TAB selects the first entry: the authors' title.
    harness.AdvanceTo(20.5);
    harness.SetKeysDown({GLFW_KEY_TAB});
    harness.Frame(1.0 / 30.0, false);
    harness.SetKeysDown({});
    harness.Frame(1.0 / 30.0, false);
    ASSERT_EQ(editor.GetSelection(), 0);

    // Through the title's whole life, frame by frame: the selection is the live title and its
    // clipboard text can be taken at any time.
    std::vector<const Text*> seen;
    while (harness.SceneTime() < 33.0)
    {
        harness.Frame(1.0 / 30.0, harness.SceneTime() > 26.0 && harness.SceneTime() < 26.1);
        GameObject* selected = editor.GetSelectedObject();
        ASSERT_EQ(selected, scene.GetAuthorsTitle()) << "t " << harness.SceneTime();
        const std::string clipboard = EditorComponent::ClipboardText(*selected);
        EXPECT_EQ(clipboard.rfind("Copied from EditorComponent for GameObject[Text]:", 0), 0u);
        if (seen.empty() || seen.back() != scene.GetAuthorsTitle())
            seen.push_back(scene.GetAuthorsTitle());
    }
    // Replaced many times while the title scrambled in and out.
    EXPECT_GT(seen.size(), 100u);
    const std::string clipboard = EditorComponent::ClipboardText(*editor.GetSelectedObject());
    EXPECT_NE(clipboard.find("position"), std::string::npos);

    // The scene ends with the title still selected: nothing is left pointing at it.
    harness.End();
    EXPECT_EQ(scene.GetEditor(), nullptr);
    EXPECT_EQ(scene.GetAuthorsTitle(), nullptr);
}

TEST_F(WorldSceneGLTest, FreeFlyCameraTakesOverTheHeat)
{
    HelloWorldScene scene;
    scene.SeedRandomSources(SEED);
    SceneHarness harness(scene, START);
    harness.Begin();
    harness.AdvanceTo(10.0);
    harness.SetKeysDown({SceneBase::KEY_CAMERA_TOGGLE});
    harness.Frame(1.0 / 30.0, false);
    harness.SetKeysDown({});
    ASSERT_EQ(scene.GetActiveCamera(), scene.GetQuakeCamera());
    harness.Frame(1.0 / 30.0, true);
    const glm::vec3 d = WorldPosition(*scene.GetHeatSphere()) - WorldPosition(*scene.GetQuakeCamera());
    EXPECT_NEAR(scene.GetHeatFactor(), SceneBase::HeatFactorForDistance(glm::length(d)), 1e-3f);
    // The scripted camera flies on meanwhile.
    const glm::vec3 before = WorldPosition(scene.GetDemoCamera());
    harness.AdvanceTo(12.0);
    EXPECT_GT(glm::length(WorldPosition(scene.GetDemoCamera()) - before), 0.5f);
    harness.SetKeysDown({SceneBase::KEY_CAMERA_TOGGLE});
    harness.Frame(1.0 / 30.0, false);
    EXPECT_EQ(scene.GetActiveCamera(), &scene.GetDemoCamera());
}

// ---- pictures ----

double MeanLevel(const std::vector<uint8_t>& rgb, int x0, int y0, int x1, int y1)
{
    double sum = 0.0;
    size_t n = 0;
    for (int y = std::max(0, y0); y < std::min(SceneHarness::HEIGHT, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(SceneHarness::WIDTH, x1); ++x)
        {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * SceneHarness::WIDTH + x) * 3];
            sum += (p[0] + p[1] + p[2]) / 3.0;
            ++n;
        }
    return n ? sum / static_cast<double>(n) : 0.0;
}

struct ScreenBox
{
    int x0 = SceneHarness::WIDTH, y0 = SceneHarness::HEIGHT, x1 = 0, y1 = 0;
    int Area() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

// Where a built title lies on the screen (pixels, bottom row first), clipped to the screen.
ScreenBox TitleBox(Text& text, Camera& camera)
{
    const glm::mat4 toClip = camera.GetProjectionMatrix() * camera.GetViewMatrix() * text.GetTransform();
    ScreenBox box;
    for (const glm::vec3& p : text.GetPositions())
    {
        const glm::vec4 c = toClip * glm::vec4(p, 1.0f);
        if (c.w <= 0.0f)
            continue;
        const int x = static_cast<int>((c.x / c.w * 0.5f + 0.5f) * SceneHarness::WIDTH);
        const int y = static_cast<int>((c.y / c.w * 0.5f + 0.5f) * SceneHarness::HEIGHT);
        box.x0 = std::min(box.x0, x);
        box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x);
        box.y1 = std::max(box.y1, y);
    }
    box.x0 = std::max(box.x0, 0);
    box.y0 = std::max(box.y0, 0);
    box.x1 = std::min(box.x1, SceneHarness::WIDTH);
    box.y1 = std::min(box.y1, SceneHarness::HEIGHT);
    return box;
}

size_t BrightPixels(const std::vector<uint8_t>& rgb, const ScreenBox& box)
{
    size_t n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
        {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * SceneHarness::WIDTH + x) * 3];
            if (p[0] > 190 && p[1] > 190 && p[2] > 190)
                ++n;
        }
    return n;
}

/// The pixels of the picture where rgb and without differ by more than a few levels, with their
/// levels in rgb (the mean of the three channels).
std::vector<double> LevelsWhereTheyDiffer(const std::vector<uint8_t>& rgb, const std::vector<uint8_t>& without)
{
    std::vector<double> levels;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
    {
        int difference = 0;
        for (size_t c = 0; c < 3; ++c)
            difference = std::max(difference, std::abs(static_cast<int>(rgb[i + c]) - static_cast<int>(without[i + c])));
        if (difference > 6)
            levels.push_back((rgb[i] + rgb[i + 1] + rgb[i + 2]) / 3.0);
    }
    return levels;
}

/// The mean difference of two pictures over columns [x0, x1) and rows [y0, y1) from the bottom,
/// in levels per channel.
double WindowDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int x0, int y0, int x1, int y1)
{
    double sum = 0.0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (size_t c = 0; c < 3; ++c)
            {
                const size_t i = (static_cast<size_t>(y) * SceneHarness::WIDTH + static_cast<size_t>(x)) * 3 + c;
                sum += std::abs(static_cast<int>(a[i]) - static_cast<int>(b[i]));
            }
    return sum / (3.0 * (x1 - x0) * (y1 - y0));
}

double Quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1))];
}

TEST_F(WorldSceneGLTest, TheDockedDroneIsLitAsTheStartRoomIs)
{
    // The drone docks in the start room, beyond the sun's box, where the room is lit by the sun
    // unshadowed: what of the drone faces the sun reads as bright as the room's walls behind
    // it, not as a black cut-out. The drone's pixels are those that change when it is moved away.
    HelloWorldScene scene;
    scene.SeedRandomSources(SEED);
    SceneHarness harness(scene, START);
    harness.Begin();
    // In view from 18 s until the camera turns to the authors' title, and again from 33 s.
    for (double t : {20.0, 36.0})
    {
        harness.AdvanceTo(t);
        GameModel& drone = *scene.GetDrone();
        GlobalRegistry::GetInstance().m_dofEnabled = false;
        harness.Draw();
        const std::vector<uint8_t> withDrone = harness.ReadFrame();
        // The heat sphere on the drone stays where it is (it distorts the wall around the
        // exhaust); the drone turns about y only, so its local up is the world's.
        GameModel& heat = *scene.GetHeatSphere();
        const glm::vec3 docked = drone.m_position, exhaust = heat.m_position;
        drone.SetPosition(docked + glm::vec3(0.0f, -200.0f, 0.0f));
        heat.SetPosition(exhaust + glm::vec3(0.0f, 200.0f, 0.0f));
        harness.Draw();
        const std::vector<uint8_t> without = harness.ReadFrame();
        drone.SetPosition(docked);
        heat.SetPosition(exhaust);
        GlobalRegistry::GetInstance().m_dofEnabled = true;
        const std::vector<double> body = LevelsWhereTheyDiffer(withDrone, without);
        const std::vector<double> wall = LevelsWhereTheyDiffer(without, withDrone);
        ASSERT_GT(body.size(), 300u) << "at " << t << " s the drone is not in the picture";
        // Its sunlit upper parts as bright as the wall it covers, its whole body clearly lit.
        EXPECT_GT(Quantile(body, 0.9), Quantile(wall, 0.5)) << "at " << t << " s";
        EXPECT_GT(Quantile(body, 0.5), 0.35 * Quantile(wall, 0.5)) << "at " << t << " s";
    }
}

TEST_F(WorldSceneGLTest, TheDroneLeavesTheStartRoomWithoutAChangeOfLight)
{
    HelloWorldScene scene;
    scene.SeedRandomSources(SEED);
    SceneHarness harness(scene, START);
    harness.Begin();
    GameModel& drone = *scene.GetDrone();
    const glm::mat4 setFromWorld = glm::inverse(scene.GetHallway()->GetTransform());
    ShadowCamera& sun = *scene.GetSun().GetShadowCamera(0);
    const glm::mat4 sunClipFromWorld = sun.GetProjectionMatrix() * sun.GetViewMatrix();
    // The start room's floor plan (x -8...8, z -58...-38.3 in the hallway's frame) as the
    // normalised square.
    glm::mat4 roomFromSet(0.0f);
    roomFromSet[0][0] = 1.0f / 8.0f;
    roomFromSet[2][1] = 2.0f / 19.7f;
    roomFromSet[3] = glm::vec4(0.0f, (58.0f + 38.3f) / 19.7f, 0.0f, 1.0f);
    const glm::mat4 roomClipFromWorld = roomFromSet * setFromWorld;
    // Where the drone's posed box lands through a projection, in normalised x and y.
    auto reach = [&](const glm::mat4& clipFromWorld)
    {
        ClipBox::ScreenReach reach;
        EXPECT_TRUE(drone.AddPosedToScreenReach(clipFromWorld, reach));
        return reach;
    };
    // The drone's pass lights what lies beyond the sun's box, and that must be the start room:
    // whenever any of the drone stands beyond the box, the drone reaches into the room (the
    // box's edge runs through it).
    auto expectBeyondTheBoxOnlyInTheRoom = [&]
    {
        const ClipBox::ScreenReach inSun = reach(sunClipFromWorld);
        if (inSun.ndcMin.x >= -1.0f && inSun.ndcMin.y >= -1.0f && inSun.ndcMax.x <= 1.0f && inSun.ndcMax.y <= 1.0f)
            return;
        const ClipBox::ScreenReach room = reach(roomClipFromWorld);
        EXPECT_TRUE(room.ndcMin.x < 1.0f && room.ndcMax.x > -1.0f && room.ndcMin.y < 1.0f && room.ndcMax.y > -1.0f)
            << "at " << harness.SceneTime() << " s the drone is beyond the sun's box outside the start room";
    };
    // The pixels the drone covers on the screen.
    auto onScreen = [&]
    {
        Camera& view = *scene.GetActiveCamera();
        ClipBox::ScreenReach covered;
        EXPECT_TRUE(drone.AddPosedToScreenReach(view.GetProjectionMatrix() * view.GetViewMatrix(), covered));
        return ClipBox::CoveredPixels(covered, SceneHarness::WIDTH, SceneHarness::HEIGHT);
    };

    // Over its way out of the room (45.6-46.8 s, after the logo; its middle passes the entrance at
    // 45.9 s), no frame changes the drone's part of the picture much more than the frames around
    // it do: the change is its motion. (A drone lit in full until it left the room and shaded by
    // the map from then on changes by 2.5 times its neighbours in that frame.)
    constexpr double FROM = 45.6, UNTIL = 46.8, STEP = 1.0 / 30.0;
    for (double t = 0.5; t < FROM; t += 0.5)
    {
        harness.AdvanceTo(t);
        expectBeyondTheBoxOnlyInTheRoom();
    }
    harness.AdvanceTo(FROM);
    harness.Draw();
    std::vector<uint8_t> previous = harness.ReadFrame();
    ClipBox::PixelRect previousBox = onScreen();
    std::vector<double> changes;
    bool leftTheRoom = false;
    while (harness.SceneTime() < UNTIL)
    {
        harness.Frame(STEP, true);
        expectBeyondTheBoxOnlyInTheRoom();
        const glm::vec3 p = glm::vec3(setFromWorld * glm::vec4(WorldPosition(drone), 1.0f));
        leftTheRoom = leftTheRoom || p.z > -38.3f;
        const std::vector<uint8_t> frame = harness.ReadFrame();
        const ClipBox::PixelRect box = onScreen();
        const ClipBox::PixelRect both = box.United(previousBox);
        changes.push_back(WindowDifference(frame, previous, both.x0, both.y0, both.x1, both.y1));
        previous = frame;
        previousBox = box;
    }
    for (double t = 47.0; t < HelloWorldScene::DURATION; t += 0.5)
    {
        harness.AdvanceTo(t);
        expectBeyondTheBoxOnlyInTheRoom();
    }
    EXPECT_TRUE(leftTheRoom);
    EXPECT_GT(Quantile(changes, 0.5), 0.2) << "the drone does not move in the picture";
    for (size_t i = 0; i < changes.size(); ++i)
    {
        std::vector<double> around;
        for (size_t j = (i >= 2 ? i - 2 : 0); j <= i + 2 && j < changes.size(); ++j)
            if (j != i)
                around.push_back(changes[j]);
        EXPECT_LT(changes[i], 1.6 * Quantile(around, 0.5))
            << "the frame at " << FROM + STEP * static_cast<double>(i + 1) << " s changes the drone by "
            << changes[i] << " levels, the frames around it by " << Quantile(around, 0.5);
    }
}

TEST_F(WorldSceneGLTest, KeyPicturesOfTheScene)
{
    HelloWorldScene scene;
    scene.SeedRandomSources(SEED);
    LogCapture log;
    SceneHarness harness(scene, START);
    harness.Begin();

    auto shoot = [&](double t, const std::string& name)
    {
        harness.AdvanceTo(t);
        harness.Draw();
        std::vector<uint8_t> rgb = harness.ReadFrame();
        SceneHarness::DumpIfAsked(rgb, name);
        return rgb;
    };

    // The institution title stands on the wall, in view and bright.
    const std::vector<uint8_t> institution = shoot(15.5, "world-15.5");
    const ScreenBox institutionBox = TitleBox(*scene.GetInstitutionTitle(), *scene.GetActiveCamera());
    EXPECT_GT(institutionBox.Area(), 100 * 40);
    EXPECT_GT(BrightPixels(institution, institutionBox), 500u);

    // The authors' title in the spotlight's light.
    const std::vector<uint8_t> authors = shoot(26.0, "world-26");
    const ScreenBox authorsBox = TitleBox(*scene.GetAuthorsTitle(), *scene.GetActiveCamera());
    EXPECT_GT(authorsBox.Area(), 100 * 40);
    EXPECT_GT(BrightPixels(authors, authorsBox), 500u);

    // The logo: without depth of field (which switches at the same moment) the picture just
    // before 37 s and just after differ by the logo's emblem and word, which are bright.
    GlobalRegistry::GetInstance().m_dofEnabled = false;
    const std::vector<uint8_t> beforeLogo = shoot(37.0, "world-37");
    const std::vector<uint8_t> withLogo = shoot(37.02, "world-37.02");
    // The word MORVANE, about 3/5 down the logo (rows 350..480 of 576), across the middle.
    const int wordTop = SceneHarness::HEIGHT - 350 * SceneHarness::HEIGHT / 576;
    const int wordBottom = SceneHarness::HEIGHT - 480 * SceneHarness::HEIGHT / 576;
    EXPECT_GT(MeanLevel(withLogo, 300, wordBottom, 980, wordTop),
              MeanLevel(beforeLogo, 300, wordBottom, 980, wordTop) + 40.0);
    GlobalRegistry::GetInstance().m_dofEnabled = true;

    // A pulse of the drone's red flash light, close up while the drone holds at H: the first
    // frame after 59 s with the flash lit, and the frame a little later without it.
    harness.AdvanceTo(59.0);
    while (!scene.IsFlashLit(harness.Time()) && harness.SceneTime() < 62.0)
        harness.Frame(1.0 / 30.0, false);
    ASSERT_TRUE(scene.IsFlashLit(harness.Time()));
    harness.Draw();
    const std::vector<uint8_t> flash = harness.ReadFrame();
    SceneHarness::DumpIfAsked(flash, "world-flash");
    harness.AdvanceTo(harness.SceneTime() + 0.2);
    ASSERT_FALSE(scene.IsFlashLit(harness.Time()));
    harness.Draw();
    const std::vector<uint8_t> dark = harness.ReadFrame();
    SceneHarness::DumpIfAsked(dark, "world-flash-after");
    // The flash light is red: it raises the red of the picture, not its green.
    auto channelMean = [](const std::vector<uint8_t>& rgb, int channel)
    {
        double sum = 0.0;
        for (size_t i = static_cast<size_t>(channel); i < rgb.size(); i += 3)
            sum += rgb[i];
        return sum / static_cast<double>(rgb.size() / 3);
    };
    const double redRise = channelMean(flash, 0) - channelMean(dark, 0);
    const double greenRise = channelMean(flash, 1) - channelMean(dark, 1);
    EXPECT_GT(redRise - greenRise, 0.3);
    EXPECT_EQ(log.Count(LOG_ERROR), 0u) << log.Text();
}

TEST_F(WorldSceneGLTest, EffectSwitchesChangeThePicture)
{
    HelloWorldScene scene;
    scene.SeedRandomSources(SEED);
    SceneHarness harness(scene, START);
    harness.Begin();
    // Frames of no length: the keys are read, the clock stands still.
    auto press = [&](int key)
    {
        harness.SetKeysDown({key});
        harness.Frame(0.0, false);
        harness.SetKeysDown({});
        harness.Frame(0.0, false);
    };
    auto frame = [&]
    {
        harness.Draw();
        return harness.ReadFrame();
    };
    // Each switch where its effect is on screen: normal mapping on the window wall in the
    // spotlight (the shaded hallway later shows little of it), SSAO on the drone's flight, depth
    // of field once the drone is close and the walls behind it are far.
    struct Switch
    {
        int key;
        double sceneTime;
    };
    for (const Switch& s : {Switch{GLFW_KEY_F11, 26.0}, Switch{GLFW_KEY_F9, 50.0}, Switch{GLFW_KEY_F10, 54.0}})
    {
        const int key = s.key;
        harness.AdvanceTo(s.sceneTime);
        press(0);
        const std::vector<uint8_t> base = frame();
        press(key);
        const double switched = MeanDifference(frame(), base);
        press(key);
        const double back = MeanDifference(frame(), base);
        EXPECT_GT(switched, 0.2) << "key " << key;
        EXPECT_LT(back, 0.1 * switched) << "key " << key;
    }
}

TEST_F(WorldSceneGLTest, PlaysWithoutEachOfItsModels)
{
    const std::vector<std::string> names = {"hallway", "hallway windows", "drone", "startRaum",
                                            "bigDoor", "smallDoor",       "sphere"};
    for (const std::string& missing : names)
    {
        ASSERT_NE(ResourceManager::GetInstance().GetModel(missing), nullptr) << missing;
        ModelHole hole(missing);
        {
            HelloWorldScene scene;
            scene.SeedRandomSources(SEED);
            LogCapture log;
            SceneHarness harness(scene, START);
            harness.Begin();
            for (double t : {0.5, 26.0, 50.0, 67.0})
            {
                harness.AdvanceTo(t);
                harness.Draw();
            }
            harness.End();
            EXPECT_TRUE(
                log.Contains("HelloWorldScene: model \"" + missing + "\" is missing; the scene goes on without it"))
                << missing;
            EXPECT_EQ(log.Count(LOG_ERROR), 0u) << missing << "\n" << log.Text();
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << missing;
    }
}

} // namespace
} // namespace tav
