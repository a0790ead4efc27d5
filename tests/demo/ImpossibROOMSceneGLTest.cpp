// The impossible-room scene on the harness's simulated clock: its state at the times of its
// timeline, the SSAO tuning keys, the god rays in the picture and the scene with each model missing.
#include "assets/Model.h"
#include "assets/ResourceManager.h"
#include "demo/HelloImpossibROOMScene.h"
#include "demo/ModelCatalogue.h"
#include "demo/ShaderCatalogue.h"
#include "engine/GlobalRegistry.h"
#include "engine/LogCapture.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/GameVertex.h"
#include "scene/ShadowCamera.h"
#include "shading/BlinnPhongShader.h"
#include "shading/DustParticleShader.h"
#include "shading/SmokeParticleShader.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/HangarChecks.h"
#include "tests/support/ModelHole.h"
#include "tests/support/Nearness.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/SceneHarness.h"
#include "tests/support/ShaderHole.h"

#include <GL/glew.h>
#include <assimp/scene.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <string>

namespace tav
{
namespace
{

// Not zero, so that scene time and loop time differ: code that mixed up the two clocks would be 5
// s out and miss the expected values.
constexpr double START = 5.0; // the loop's elapsed time at the scene's Start
// The same seed in separate scenes gives them the same random draws, which lets their pictures be
// compared.
constexpr uint32_t SEED = 1234;
constexpr double PI = 3.14159265358979;

// The start value 0.0 makes the sum a double. The picture must not be empty, since 0 / 0 gives NaN
// and the comparisons built on it would fail.
double MeanLevel(const std::vector<uint8_t>& rgb)
{
    return std::accumulate(rgb.begin(), rgb.end(), 0.0) / static_cast<double>(rgb.size());
}

/// Mean level of a square of the picture (RGB, bottom row first) around a pixel.
double MeanLevelAround(const std::vector<uint8_t>& rgb, int cx, int cy, int half)
{
    // The sum runs over single channel values and n counts those, not pixels: a full square with
    // half = 80 has 160 x 160 x 3 = 76800 of them.
    double sum = 0.0;
    int n = 0;
    // The square is clipped to the picture, so a centre near the border averages fewer pixels and
    // does not read outside the buffer. The upper bounds are exclusive.
    for (int y = std::max(0, cy - half); y < std::min(SceneHarness::HEIGHT, cy + half); ++y)
        for (int x = std::max(0, cx - half); x < std::min(SceneHarness::WIDTH, cx + half); ++x)
            for (int c = 0; c < 3; ++c, ++n)
                sum += rgb[(static_cast<size_t>(y) * SceneHarness::WIDTH + x) * 3 + c];
    // A square wholly outside the picture leaves n at zero and yields 0, not a division by zero.
    return n ? sum / n : 0.0;
}

class ImpossibROOMSceneGLTest : public SceneTest
{
};

/// One row of the state table: what the timeline says at a scene time.
struct StateRow
{
    // Seconds since the scene's Start, not the loop's elapsed time.
    double t;
    bool godRayLight; ///< lit, and the second spot shadow
    bool flashLit;
    glm::vec3 dronePath; ///< the drone's path point, without the bob
    glm::vec3 smallDoor;
    glm::vec3 bigDoor;
    glm::vec3 focus;
    glm::vec3 camera;
    glm::vec3 lookHelper;
};

// One scene is advanced through the rows, so they stand in rising time order and a new row has to
// go in at its place. The rows sit inside motions as well as at their ends, so a wrong duration or
// easing fails even where the end points are right.
TEST_F(ImpossibROOMSceneGLTest, StateFollowsTheTimeline)
{
    // Worked out by hand from the motion table.
    const StateRow rows[] = {
        {1.0 / 30.0,
         true,
         true,
         {1.069530f, 0.000000f, 32.374357f},
         {1.8106210f, 0, 0},
         {-4.2918360f, 0, 0},
         {-4.291836f, 0.000000f, 45.907326f},
         {-5.243892f, 1.500000f, 87.740906f},
         {7.210598f, -0.051517f, 80.596180f}},
        {3.5,
         true,
         false,
         {0.395663f, 0.000000f, 52.395083f},
         {0.9053105f, 0, 0},
         {-2.6411298f, 0, 0},
         {-4.291836f, 0.000000f, 45.907326f},
         {-5.243892f, 1.500000f, 87.740906f},
         {7.210598f, -0.051517f, 80.596180f}},
        {4.25,
         true,
         false,
         {0.249874f, 0.000000f, 56.726490f},
         {0.6337173f, 0, 0},
         {-2.1459180f, 0, 0},
         {-4.291836f, 0.000000f, 45.907326f},
         {-5.243892f, 1.500000f, 87.740906f},
         {7.210598f, -0.051517f, 80.596180f}},
        {5.0,
         true,
         false,
         {0.104085f, 0.000000f, 61.057897f},
         {0.3621242f, 0, 0},
         {-1.6507062f, 0, 0},
         {-4.291836f, 0.000000f, 45.907326f},
         {-5.243892f, 1.500000f, 87.740906f},
         {7.210598f, -0.051517f, 80.596180f}},
        {10.0,
         true,
         false,
         {-0.867840f, 0.000000f, 89.933945f},
         {0.0000000f, 0, 0},
         {-0.0000000f, 0, 0},
         {-4.291836f, 0.000000f, 45.907326f},
         {-5.243892f, 1.500000f, 87.740906f},
         {7.210598f, -0.051517f, 80.596180f}},
        {11.0,
         false,
         false,
         {2.722553f, -0.499619f, 92.632692f},
         {0.0000000f, 0, 0},
         {-0.0000000f, 0, 0},
         {9.846842f, 1.628302f, 64.151951f},
         {-5.243892f, 1.500000f, 87.740906f},
         {7.210598f, -0.051517f, 80.596180f}},
        // A quarter of the eased camera move (11 to 13 s): eased 0.125 of the way, not 0.25.
        {11.5,
         false,
         false,
         {4.517750f, -0.749429f, 93.982066f},
         {0.0000000f, 0, 0},
         {-0.0000000f, 0, 0},
         {16.916182f, 2.442453f, 73.274263f},
         {-5.650905f, 1.712500f, 85.886122f},
         {7.210598f, -0.051517f, 80.596180f}},
        {12.0,
         false,
         false,
         {6.312946f, -0.999239f, 95.331440f},
         {0.0000000f, 0, 0},
         {-0.0000000f, 0, 0},
         {23.985521f, 3.256604f, 82.396576f},
         {-6.871946f, 2.350000f, 80.321768f},
         {7.210598f, -0.051517f, 80.596180f}},
        {15.5,
         false,
         false,
         {-8.355768f, 4.307621f, 80.755681f},
         {0.0000000f, 0, 0},
         {-0.0000000f, 0, 0},
         {23.985521f, 3.256604f, 82.396576f},
         {-8.500000f, 3.200000f, 72.902630f},
         {7.210598f, -0.051517f, 80.596180f}},
        {20.5,
         false,
         false,
         {0.500000f, 0.500000f, 69.495285f},
         {0.0000000f, 0, 0},
         {-0.0000000f, 0, 0},
         {23.985521f, 3.256604f, 82.396576f},
         {-8.500000f, 3.200000f, 72.902630f},
         {19.530308f, -2.241604f, 122.802220f}},
        {25.0,
         false,
         false,
         {0.186792f, -0.170000f, 81.014395f},
         {0.0000000f, 0, 0},
         {-0.0000000f, 0, 0},
         {23.985521f, 3.256604f, 82.396576f},
         {-8.500000f, 3.200000f, 72.902630f},
         {14.471712f, -5.247276f, 172.797183f}},
        {29.0,
         false,
         false,
         {-0.271908f, 0.230000f, 96.734973f},
         {0.0000000f, 0, 0},
         {-0.0000000f, 0, 0},
         {10.103938f, 2.416114f, 96.447043f},
         {-3.408347f, 5.827625f, 89.749115f},
         {-20.284900f, -6.878448f, 188.375030f}},
        {31.0,
         false,
         false,
         {-0.518869f, 1.270000f, 104.750304f},
         {0.0000000f, 0, 0},
         {-0.0000000f, 0, 0},
         {-3.777645f, 1.575624f, 110.497510f},
         {3.997693f, 9.649624f, 114.253092f},
         {-20.284900f, -6.878448f, 188.375030f}},
        {36.0,
         false,
         false,
         {-0.646752f, 2.000000f, 108.796730f},
         {0.0000000f, 0, 0},
         {-0.0000000f, 0, 0},
         {-3.777645f, 1.575624f, 110.497510f},
         {8.163591f, 11.799499f, 128.036580f},
         {-37.100541f, -6.875004f, 158.019770f}},
        {42.0,
         false,
         false,
         {-13.431375f, 1.000000f, 115.036455f},
         {0.0000000f, 0, 0},
         {-0.0000000f, 0, 0},
         {-3.777645f, 1.575624f, 110.497510f},
         {8.163591f, 11.799499f, 128.036580f},
         {-53.916183f, -6.871559f, 127.664510f}},
    };

    HelloImpossibROOMScene scene;
    // Seeded before Begin, so that random draws made while the scene starts already come from the
    // fixed seed.
    scene.SeedRandomSources(SEED);
    // Opened before the scene begins, so the counts at the end cover its start as well as the
    // play.
    LogCapture log;
    SceneHarness harness(scene, START);
    harness.Begin();
    // The loop below dereferences the drone, so a null pointer has to end the test here.
    ASSERT_NE(scene.GetDrone(), nullptr);

    for (const StateRow& row : rows)
    {
        harness.AdvanceTo(row.t);
        const std::string at = "t = " + std::to_string(row.t);
        const GameTime& time = harness.Time();

        // The bob adds 0.1 sin(pi x elapsed) on top of the path, on the loop's clock.
        const glm::vec3 bob(0.0f, 0.1f * static_cast<float>(std::sin(PI * time.elapsed)), 0.0f);
        // The rows hold the bare path because the bob depends on START. At t = 3.5 the elapsed
        // time is 8.5 and the bob is +0.1; taken on the scene's clock it would be -0.1, a gap of
        // 0.2 against a tolerance of 0.002.
        ExpectNear(scene.GetDrone()->GetWorldPosition(), row.dronePath + bob, 2e-3f, "drone " + at);
        // The rows describe a straight close from 1 s to 6 s: at 3.5 s half of it is done, and
        // half of 1.8106210 is 0.9053105.
        ExpectNear(scene.GetSmallDoor()->m_position, row.smallDoor, 1e-3f, "small door " + at);
        // This door starts with the small one but closes until 7.5 s: at 5 s, 2.5 of its 6.5 s are
        // left, and 4.2918360 x 2.5 / 6.5 = 1.6507062. Its offset is negative because it slides in
        // from the other side.
        ExpectNear(scene.GetBigDoor()->m_position, row.bigDoor, 1e-3f, "big door " + at);
        // The focus moves evenly from 10 s to 12 s while the camera's move is eased from 11 s to
        // 13 s, so at 11.5 s the focus is 0.75 of the way and the camera 0.125.
        ExpectNear(scene.GetFocusObject().GetWorldPosition(), row.focus, 2e-3f, "focus " + at);
        ExpectNear(scene.GetDemoCamera().GetWorldPosition(), row.camera, 2e-3f, "camera " + at);
        ExpectNear(scene.GetDroneLookHelper().GetWorldPosition(), row.lookHelper, 2e-3f, "look helper " + at);

        // Built with the time the harness has just reached, so the lights' time windows are judged
        // at the same moment as the positions above.
        const LightData lights = scene.MakeLightData(time);
        EXPECT_EQ(lights.m_numPosLights, row.flashLit ? 1u : 0u) << at;
        // An ASSERT, because the count is used as an index below.
        ASSERT_EQ(lights.m_numSpotLights, row.godRayLight ? 3u : 2u) << at;
        // In order: the main light, the god-ray spotlight while it is lit, the drone's spotlight.
        ExpectNear(lights.m_spotLightPosition[0], scene.GetMainLight().GetWorldPosition(), 1e-4f, "main " + at);
        // An unlit god-ray light is left out of the array, not sent dark, so slot 1 then belongs
        // to the drone's spotlight and this check would be wrong.
        if (row.godRayLight)
            ExpectNear(lights.m_spotLightPosition[1], scene.GetGodRaySpotlight().GetWorldPosition(), 1e-4f,
                       "god-ray light " + at);
        // The drone's spotlight comes last: index 2 while the god-ray light is lit, index 1
        // afterwards.
        ExpectNear(lights.m_spotLightPosition[lights.m_numSpotLights - 1], scene.GetSpotlight().GetWorldPosition(),
                   1e-4f, "drone's spotlight " + at);

        // The second shadow slot changes hands: it serves the god-ray light while that is lit and
        // the drone's spotlight from then on. The slot stays enabled in both cases.
        Spotlight& second = row.godRayLight ? scene.GetGodRaySpotlight() : scene.GetSpotlight();
        // Addresses are compared, so it must be this very light and not one with equal values.
        EXPECT_EQ(&scene.SecondShadowLight(time), &second) << at;
        EXPECT_EQ(lights.m_spotLightShadow0.m_enabled, 1) << at;
        // The first shadow slot stays with the main light in every row; the depth texture shows
        // which shadow camera feeds it.
        EXPECT_EQ(lights.m_spotLightShadow0.m_depthTexture, scene.GetMainLight().GetShadowCamera(0)->GetDepthTexture());
        EXPECT_EQ(lights.m_spotLightShadow1.m_enabled, 1) << at;
        EXPECT_EQ(lights.m_spotLightShadow1.m_depthTexture, second.GetShadowCamera(0)->GetDepthTexture()) << at;
    }
    EXPECT_EQ(log.Count(LOG_ERROR), 0u) << log.Text();
    EXPECT_EQ(log.Count(LOG_WARNING), 0u) << log.Text();
}

// Checks the mounting twice: by parentage straight after the start, then by position once the
// scene has moved the drone. A light parented correctly but given an offset of its own would fail
// in the second part.
TEST_F(ImpossibROOMSceneGLTest, TheDroneSpotlightRidesOnVertex4500)
{
    HelloImpossibROOMScene scene;
    SceneHarness harness(scene, START);
    harness.Begin();
    GameModel* drone = scene.GetDrone();
    ASSERT_NE(drone, nullptr);
    ExpectOnDroneLamp(scene.GetSpotlight(), *drone, "the drone's spotlight");
    ASSERT_NE(scene.GetDroneVertex(), nullptr);
    EXPECT_EQ(scene.GetSpotlight().GetParent(), static_cast<const GameObject*>(scene.GetDroneVertex()));
    // The spotlight sits on the vertex itself, wherever the pose carries it.
    harness.AdvanceTo(20.0);
    const glm::vec3 lamp = scene.GetSpotlight().GetWorldPosition();
    // Column 3 of a glm matrix holds the translation, here the vertex's place in the world.
    const glm::vec3 onVertex(scene.GetDroneVertex()->GetTransform()[3]);
    EXPECT_NEAR(glm::distance(lamp, onVertex), 0.0f, 1e-4f);
}

TEST_F(ImpossibROOMSceneGLTest, BoundariesAtTenFifteenAndThirty)
{
    // The settings and the choice are both static, so the edges can be tried at exact times
    // without starting a scene or stepping a clock.
    const CompositionSettings settings = HelloImpossibROOMScene::Composition();
    const struct
    {
        // Scene time. Both edges belong to the middle stretch: 10.0 and 30.0 give heat distortion
        // alone, 9.99 and 30.01 still have depth of field. With dofOn false the time makes no
        // difference, as 5.0 and 35.0 show.
        double t;
        bool dofOn;
        Composition expected;
    } table[] = {
        {0.0, true, Composition::DofAndHeat},       {9.99, true, Composition::DofAndHeat},
        {10.0, true, Composition::HeatDistortion},  {20.0, true, Composition::HeatDistortion},
        {30.0, true, Composition::HeatDistortion},  {30.01, true, Composition::DofAndHeat},
        {43.9, true, Composition::DofAndHeat},      {5.0, false, Composition::HeatDistortion},
        {35.0, false, Composition::HeatDistortion},
    };
    for (const auto& row : table)
        EXPECT_EQ(CompositionPass::Choose(settings, row.t, row.dofOn), row.expected) << row.t;

    // This takes the loop's time and the start time. Unlike depth of field, which is already off
    // at 10.0, the light is still on at exactly 10 s and goes out just after.
    EXPECT_TRUE(HelloImpossibROOMScene::GodRayLightOn(START + 10.0, START));
    EXPECT_FALSE(HelloImpossibROOMScene::GodRayLightOn(START + 10.0 + 1e-9, START));
    EXPECT_TRUE(TimeWindow::UpTo(HelloImpossibROOMScene::GOD_RAYS_END).Holds(15.0));

    // The particle "ex" programs take two spot lights, the lit "ex" programs three.
    ResourceManager& resources = ResourceManager::GetInstance();
    // The cast gives null both for a missing shader and for one of another class, so the ASSERT
    // below covers the two cases before the pointers are used.
    auto smoke = std::dynamic_pointer_cast<SmokeParticleShader>(resources.GetShader("smoke particles ex"));
    auto dust = std::dynamic_pointer_cast<DustParticleShader>(resources.GetShader("dust particles ex"));
    auto lit = std::dynamic_pointer_cast<BlinnPhongShader>(resources.GetShader("blinnphong ex"));
    ASSERT_TRUE(smoke && dust && lit);
    EXPECT_EQ(smoke->m_maxSpotLights, 2u);
    EXPECT_EQ(dust->m_maxSpotLights, 2u);
    // The lit programs need the third place because the scene passes three spot lights while the
    // god-ray light is lit.
    EXPECT_EQ(lit->m_maxSpotLights, 3u);
}

TEST_F(ImpossibROOMSceneGLTest, TuningKeysStepEveryFrameAndSurviveNegativeValues)
{
    HelloImpossibROOMScene scene;
    scene.SeedRandomSources(SEED);
    SceneHarness harness(scene, START);
    harness.Begin();
    harness.AdvanceTo(1.0);

    LogCapture log;
    harness.SetKeysDown({'2'});
    for (int i = 0; i < 60; ++i)
        harness.Frame(1.0 / 30.0, false);
    // Each frame with the key down adds 0.01, so 60 frames take the strength from 1.0 to 1.6.
    EXPECT_NEAR(scene.GetTotalStrength(), 1.6f, 1e-4f);
    size_t strengthLines = 0;
    for (const std::string& line : log.Lines())
        strengthLines += line.rfind("INFO:    m_total_strength: ", 0) == 0 ? 1 : 0;
    // One line a frame. The rfind with position 0 is a starts-with test, so other lines are not
    // counted.
    EXPECT_EQ(strengthLines, 60u);
    // The line carries the new value.
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NEAR(std::stod(log.Lines().back().substr(std::string("INFO:    m_total_strength: ").size())), 1.6, 1e-5);

    // T flips the direction once per press.
    log.Clear();
    // T stays down for two frames. If holding it flipped the direction again, the second frame
    // would turn it back up and log a second line; the whole log is compared, which is why it was
    // cleared first.
    harness.SetKeysDown({'T'});
    harness.Frame(1.0 / 30.0, false);
    harness.Frame(1.0 / 30.0, false);
    EXPECT_FALSE(scene.IsTuningUp());
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"INFO:    -"});

    // Down, far below zero; every frame drawn on the way must be clean.
    harness.SetKeysDown({'2', '3', '4', '5'});
    // Drawn are frames 0, 50, 100, 150 and 200. By frame 50 the radius is already below zero,
    // about 0.01 - 0.051, and by frame 200 all four values are, so the shaders are run with
    // negative settings.
    for (int i = 0; i < 250; ++i)
    {
        harness.Frame(1.0 / 30.0, i % 50 == 0);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "frame " << i;
    }
    // 250 steps of 0.01 take off 2.5. The tolerance is wider than after the 60 steps because the
    // rounding of float steps adds up.
    EXPECT_NEAR(scene.GetTotalStrength(), 1.6f - 2.5f, 1e-3f);
    EXPECT_NEAR(scene.GetArea(), 0.15f - 0.25f, 1e-4f);
    EXPECT_NEAR(scene.GetFalloff(), 0.0001f - 0.0025f, 1e-6f);
    EXPECT_NEAR(scene.GetRadius(), 0.01f - 0.25f, 1e-4f);
    EXPECT_TRUE(log.Contains("m_area: -0.1"));
    EXPECT_TRUE(log.Contains("m_falloff: -0.002"));
    EXPECT_TRUE(log.Contains("m_radius: -0.2"));

    harness.SetKeysDown({});
    harness.Frame(1.0 / 30.0, true);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(log.Count(LOG_ERROR), 0u) << log.Text();

    // With SSAO off the keys still act.
    GlobalRegistry::GetInstance().m_ssaoEnabled = false;
    harness.SetKeysDown({'5'});
    harness.Frame(1.0 / 30.0, true);
    // One more step of 0.001 after the 250 before it.
    EXPECT_NEAR(scene.GetRadius(), 0.01f - 0.251f, 1e-4f);
    GlobalRegistry::GetInstance().m_ssaoEnabled = true;
}

/// The picture at a scene time, from a fresh, seeded scene.
std::vector<uint8_t> PictureAt(double t, const std::string& shot)
{
    // A new scene for each picture, so two calls with the same time differ by nothing but what the
    // caller changed around them, such as a shader taken away. An empty shot name means that no
    // picture is dumped.
    HelloImpossibROOMScene scene;
    scene.SeedRandomSources(SEED);
    SceneHarness harness(scene, START);
    harness.Begin();
    harness.AdvanceTo(t);
    harness.Draw();
    std::vector<uint8_t> rgb = harness.ReadFrame();
    if (!shot.empty())
        SceneHarness::DumpIfAsked(rgb, shot);
    return rgb;
}

/// Where the god-ray source appears in the picture of the start camera.
glm::ivec2 SourceOnScreen()
{
    HelloImpossibROOMScene scene;
    SceneHarness harness(scene, START);
    harness.Begin();
    // The camera holds its start position until 11 s, so this view is the one in the pictures
    // taken at 2 s.
    harness.AdvanceTo(2.0);
    Camera& camera = scene.GetDemoCamera();
    const glm::vec4 clip =
        camera.GetProjectionMatrix() * camera.GetViewMatrix() * glm::vec4(6.131257f, 5.423429f, -5.933822f, 1.0f);
    // The perspective divide holds for a point in front of the camera, where w is positive; behind
    // it the result would come out mirrored.
    const glm::vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    // Maps -1..1 to pixels counted from the bottom left, which matches the picture's rows. An ndc
    // of 0 lands in the middle; 1 gives WIDTH or HEIGHT, one past the last pixel, so the caller
    // checks the range.
    return glm::ivec2((ndc.x * 0.5f + 0.5f) * SceneHarness::WIDTH, (ndc.y * 0.5f + 0.5f) * SceneHarness::HEIGHT);
}

TEST_F(ImpossibROOMSceneGLTest, GodRaysBrightenThePictureTowardsTheirSource)
{
    LogCapture log;
    const std::vector<uint8_t> withRays = PictureAt(2.0, "room-2");
    std::vector<uint8_t> withoutRays;
    {
        // The hole lasts to the end of the block, so the pictures taken after it have the program
        // again.
        ShaderHole hole("godRay");
        withoutRays = PictureAt(2.0, "room-2-norays");
    }
    const glm::ivec2 source = SourceOnScreen();
    ASSERT_GE(source.x, 0);
    ASSERT_LT(source.x, SceneHarness::WIDTH);
    ASSERT_GE(source.y, 0);
    ASSERT_LT(source.y, SceneHarness::HEIGHT);
    const double near =
        MeanLevelAround(withRays, source.x, source.y, 80) - MeanLevelAround(withoutRays, source.x, source.y, 80);
    // The gain around the source must be far larger than the gain of 1 level asked of the whole
    // picture, which shows that the light gathers at the source and is not an even brightening.
    EXPECT_GT(near, 10.0);
    EXPECT_GT(MeanLevel(withRays), MeanLevel(withoutRays) + 1.0);

    // After 15 s no rays are drawn: the picture without the program is the same.
    const std::vector<uint8_t> late = PictureAt(20.0, "room-20");
    std::vector<uint8_t> lateWithout;
    {
        ShaderHole hole("godRay");
        lateWithout = PictureAt(20.0, "");
    }
    EXPECT_NEAR(MeanLevel(late), MeanLevel(lateWithout), 0.01);
    // And the hangar is lit: not a black picture.
    EXPECT_GT(MeanLevel(late), 10.0);
}

TEST_F(ImpossibROOMSceneGLTest, EffectSwitchesChangeThePicture)
{
    HelloImpossibROOMScene scene;
    scene.SeedRandomSources(SEED);
    SceneHarness harness(scene, START);
    harness.Begin();
    GlobalRegistry& registry = GlobalRegistry::GetInstance();
    // Draws without advancing the clock, so pictures taken in a row show the same moment.
    auto picture = [&](const std::string& name)
    {
        harness.Draw();
        std::vector<uint8_t> rgb = harness.ReadFrame();
        SceneHarness::DumpIfAsked(rgb, name);
        return rgb;
    };
    // The flag comes in as a pointer to member, so one helper serves the different switches. It
    // expects the switch to be on and leaves it on, so the next comparison again starts with the
    // effects enabled.
    auto differenceWithout = [&](bool GlobalRegistry::*flag, const std::vector<uint8_t>& all, const char* name)
    {
        registry.*flag = false;
        const double difference = MeanDifference(all, picture(name));
        registry.*flag = true;
        return difference;
    };

    // Depth of field on the hangar at 6 s: the floor and the far boxes lie well behind the focus.
    // (The closing view after 30 s is composed with it too, but its focus lies some 23 units out
    // and the hangar there not far enough behind it for the lens to blur it by a pixel.)
    harness.AdvanceTo(6.0);
    const std::vector<uint8_t> at6 = picture("room-switch-6");
    EXPECT_GT(differenceWithout(&GlobalRegistry::m_dofEnabled, at6, "room-switch-6-no-dof"), 0.2);
    // SSAO and normal mapping on the crates and walls at 20 s.
    harness.AdvanceTo(20.0);
    const std::vector<uint8_t> at20 = picture("room-switch-20");
    // The baseline for the two checks after it: since redrawing alone changes nothing, a
    // difference there comes from the switch.
    EXPECT_LT(MeanDifference(at20, picture("")), 1e-9) << "the same frame drawn twice";
    EXPECT_GT(differenceWithout(&GlobalRegistry::m_ssaoEnabled, at20, "room-switch-20-no-ssao"), 0.2);
    EXPECT_GT(differenceWithout(&GlobalRegistry::m_normalMappingEnabled, at20, "room-switch-20-no-nm"), 0.2);
}

TEST_F(ImpossibROOMSceneGLTest, PlaysWithEachModelMissing)
{
    for (const char* name :
         {"sphere", "drone", "hallway", "hallwayGodRayMask", "hangar", "hangar boxes", "bigDoor", "smallDoor"})
    {
        // Declared outside the inner block, so the scene is destroyed while the model is still
        // missing and the model comes back only afterwards.
        ModelHole hole(name);
        LogCapture log;
        {
            HelloImpossibROOMScene scene;
            scene.SeedRandomSources(SEED);
            SceneHarness harness(scene, START);
            harness.Begin();
            // The times fall into different parts of the timeline: the closing doors, the edge at
            // 10 s, the god rays without their light, depth of field back on, and the drone
            // leaving.
            for (double t : {0.5, 10.0, 14.0, 30.5, 43.0})
            {
                harness.AdvanceTo(t);
                harness.Draw();
                // An ASSERT leaves the test at the first GL error; the destructors still put the
                // model back.
                ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << name << " at " << t;
            }
            harness.End();
        }
        // Read after the inner block, so messages from the scene's end and destruction count too.
        // A missing model has to be named in the log, but not as an error.
        EXPECT_TRUE(log.Contains(std::string("model \"") + name + "\" is missing")) << name << "\n" << log.Text();
        EXPECT_EQ(log.Count(LOG_ERROR), 0u) << name << "\n" << log.Text();
    }
}

} // namespace
} // namespace tav
