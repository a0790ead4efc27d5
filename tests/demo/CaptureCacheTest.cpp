#include "demo/passes/CaptureKey.h"
#include "tests/demo/PassSceneTest.h"
#include "tests/demo/PassTestScene.h"

#include "assets/Material.h"
#include "assets/Model.h"
#include "assets/RenderTexture.h"
#include "assets/VertexAttributes.h"
#include "engine/FourCC.h"
#include "engine/GlobalRegistry.h"
#include "engine/InputHelper.h"
#include "scene/Camera.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/ShadowCamera.h"
#include "shading/ShadowMapFence.h"
#include "tests/scene/SkinnedFixture.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TestPaths.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tav
{

namespace
{
constexpr int WIDTH = PassSceneTest::WIDTH;
constexpr int HEIGHT = PassSceneTest::HEIGHT;
const AnimationClipId CLIP = MakeFourCC("walk");

/// One face of a cube target as RGBA bytes.
std::vector<uint8_t> ReadFace(const RenderTexture& cube, GLenum face)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(cube.GetWidth() * cube.GetHeight() * 4));
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube.GetColorTexture());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(face, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    return pixels;
}

/// The six faces of a cube target one after the other.
std::vector<uint8_t> ReadCube(const RenderTexture& cube)
{
    std::vector<uint8_t> all;
    for (GLenum face = 0; face < 6; ++face)
    {
        const std::vector<uint8_t> pixels = ReadFace(cube, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face);
        all.insert(all.end(), pixels.begin(), pixels.end());
    }
    return all;
}

/// The largest difference of two depth images, in units of a 24-bit depth.
double MostDepthUnitsApart(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return 1.0e9;
    double most = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        most = std::max(most, std::abs(static_cast<double>(a[i]) - static_cast<double>(b[i])) * 16777215.0);
    return most;
}

std::vector<float> ReadDepth(const RenderTexture& target)
{
    std::vector<float> depth(static_cast<size_t>(target.GetWidth() * target.GetHeight()));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.GetFrameBuffer());
    glReadPixels(0, 0, target.GetWidth(), target.GetHeight(), GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return depth;
}
} // namespace

class CaptureCacheTest : public PassSceneTest
{
protected:
    CaptureCacheTest() : PassSceneTest("capture-cache") {}

    void SetUp() override
    {
        PassSceneTest::SetUp();
        if (IsSkipped() || !m_scene)
            return;
        glViewport(0, 0, WIDTH, HEIGHT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
    }

    /// The lit cube capture at the glass ball, with the scene's lights as they stand.
    void RunLitCube()
    {
        PassTestScene& s = *m_scene;
        const LightData lights = s.MakeLightData(m_time);
        s.m_litCubeMapPass.Run(s.m_glassBall->GetWorldPosition(), *s.GetActiveCamera(), lights, SceneT());
    }
    void RunShadow() { m_scene->m_shadowPass.Run(*m_scene->m_sun.GetShadowCamera(0), SceneT()); }

    /// Expects the cube target to hold the faces a capture of the wall and the box at centre that
    /// always draws gives.
    void ExpectFacesOfACaptureThatAlwaysDraws(const glm::vec3& centre)
    {
        const RenderTexture& cube = *m_scene->GetTargets().GetCubeMapRT();
        const std::vector<uint8_t> faces = ReadCube(cube);
        std::unique_ptr<CubeMapPass> always = MakeWallAndBoxCapture();
        always->Run(centre, SceneT());
        EXPECT_EQ(always->GetRenderCount(), 1u);
        EXPECT_TRUE(ReadCube(cube) == faces);
    }

    /// The unlit capture of the wall and the box, initialised.
    std::unique_ptr<CubeMapPass> MakeWallAndBoxCapture()
    {
        PassTestScene& s = *m_scene;
        auto pass = std::make_unique<CubeMapPass>(s.GetTargets(), s.GetFrameState(), CubeMapPass::Kind::Unlit,
                                                  ModelList{}, ModelList{&s.m_wall, &s.m_box});
        pass->Initialize();
        return pass;
    }

    /// A skinned model (the generated two-joint fixture) posed at the start of its clip.
    std::shared_ptr<Model> LoadSkinned()
    {
        test::SkinnedFixture fixture;
        const std::string path = fixture.Write(MakeTempDir("capture-skinned"), "skinned.dae");
        std::shared_ptr<Model> model = Model::Load(path, glm::mat4(1.0f), MOLF_triangulate);
        if (!model)
            return model;
        model->AddAnimationClip(CLIP, 0, 0.0, fixture.duration, 0.0);
        model->GenerateVAOs(VertexData_Position | VertexData_Bones);
        model->GenerateVAOs(VertexData_Position | VertexData_Normal | VertexData_Tex2D | VertexData_Bones);
        return model;
    }
};

// Every change of something a capture shows draws it again, once; a Run with nothing changed
// draws nothing.
TEST_F(CaptureCacheTest, EachChangedInputDrawsTheCapturesAgainAndNothingElseDoes)
{
    PassTestScene& s = *m_scene;
    GameObject parent;
    AttachGameObject(&parent, s.m_box);
    struct Change
    {
        const char* what;
        std::function<void()> apply;
        bool cube;   ///< the lit cube map shows it
        bool shadow; ///< the shadow map shows it
    };
    // One switch of the frame's record changed, GL's with it.
    auto switchFrame = [&](const std::function<void(FrameState::Switches&)>& change)
    {
        FrameState::Switches switches = s.GetFrameState().GetSwitches();
        change(switches);
        s.GetFrameState().SetSwitches(switches);
    };
    const std::vector<Change> changes = {
        {"the box moved", [&] { s.m_box->SetPosition(s.m_box->m_position + glm::vec3(0.1f, 0, 0)); }, true, true},
        {"the box's field written as the editor does",
         [&]
         {
             s.m_box->m_position.y += 0.1f;
             ++s.m_box->m_version;
         },
         true, true},
        {"the box's parent turned", [&] { parent.RotateY(2.0f); }, true, true},
        {"the sun's colour written directly", [&] { s.m_sun.m_diffuse *= 0.5f; }, true, false},
        {"the sun turned", [&] { s.m_sun.RotateX(1.0f); }, true, true},
        {"the shadow camera's projection",
         [&]
         {
             ShadowCamera& camera = *s.m_sun.GetShadowCamera(0);
             camera.SetOrthogonalProjection(-11, 11, 10, -10, 1, 40);
         },
         true, true},
        {"the wall's material", [&] { s.m_wall->GetGameMesh(0)->m_material->m_diffuseColor.r *= 0.5f; }, true, false},
        {"the camera moved",
         [&] { s.GetActiveCamera()->SetPosition(s.GetActiveCamera()->m_position + glm::vec3(0, 0.2f, 0)); }, true,
         false},
        {"the capture centre moved", [&] { s.m_glassBall->SetPosition(glm::vec3(2.0f, 0.5f, -8.0f)); }, true, false},
        {"the cube target drawn into by another pass", [&] { s.m_unlitCubeMapPass.Run(glm::vec3(0), SceneT()); }, true,
         false},
        {"the shadow map cleared", [&] { ShadowMapPass::ClearShadowMaps(s.m_sun); }, true, true},
        // The frame's state the passes are entered with and do not set themselves, as its record
        // holds it (left as each row sets it until the end of the table).
        {"the frame's depth function", [&] { switchFrame([](FrameState::Switches& on) { on.depthFunc = GL_LEQUAL; }); },
         true, true},
        {"the frame's box set",
         [&] {
             s.GetFrameState().SetBox(FrameState::Box{0, 0, 4096, 4096});
         },
         true, true},
        {"the frame's box moved",
         [&] {
             s.GetFrameState().SetBox(FrameState::Box{1, 0, 4096, 4096});
         },
         true, true},
        {"the frame's stencil test on", [&] { switchFrame([](FrameState::Switches& on) { on.stencilTest = true; }); },
         true, true},
    };

    // The cube map reads the shadow map; a new shadow map shows in the next cube capture.
    RunShadow();
    RunLitCube();
    for (const Change& change : changes)
    {
        RunShadow();
        RunLitCube();
        const uint64_t cubes = s.m_litCubeMapPass.GetRenderCount();
        const uint64_t shadows = s.m_shadowPass.GetRenderCount();
        RunShadow();
        RunLitCube();
        EXPECT_EQ(s.m_litCubeMapPass.GetRenderCount(), cubes) << "nothing changed before: " << change.what;
        EXPECT_EQ(s.m_shadowPass.GetRenderCount(), shadows) << "nothing changed before: " << change.what;

        change.apply();
        RunShadow();
        RunLitCube();
        EXPECT_EQ(s.m_shadowPass.GetRenderCount(), shadows + (change.shadow ? 1 : 0)) << change.what;
        // A new shadow map is an input of the cube map too.
        EXPECT_EQ(s.m_litCubeMapPass.GetRenderCount(), cubes + ((change.cube || change.shadow) ? 1 : 0)) << change.what;
    }
    AttachGameObject(&parent, s.m_box); // no-op; the parent leaves the box when it goes
    s.GetFrameState().SetBox(std::nullopt);
    s.GetFrameState().SetSwitches(FrameState::Switches());
}

// A kept capture is the very picture a drawing would give: drawn again after Invalidate, the faces
// and the depth come out byte for byte the same.
TEST_F(CaptureCacheTest, AKeptCaptureEqualsADrawnOne)
{
    PassTestScene& s = *m_scene;
    RenderTexture& cube = *s.GetTargets().GetCubeMapRT();
    RenderTexture& shadow = *s.m_sun.GetShadowCamera(0)->GetRenderTexture();
    RunShadow();
    RunLitCube();
    const uint64_t cubes = s.m_litCubeMapPass.GetRenderCount();
    RunShadow();
    RunLitCube();
    ASSERT_EQ(s.m_litCubeMapPass.GetRenderCount(), cubes);
    const std::vector<uint8_t> kept = ReadCube(cube);
    const std::vector<float> keptDepth = ReadDepth(shadow);

    s.m_litCubeMapPass.Invalidate();
    s.m_shadowPass.Invalidate();
    RunShadow();
    RunLitCube();
    EXPECT_EQ(s.m_litCubeMapPass.GetRenderCount(), cubes + 1);
    EXPECT_TRUE(ReadCube(cube) == kept);
    EXPECT_TRUE(ReadDepth(shadow) == keptDepth);
}

// A model drawn in a time window: entering and leaving it draws the capture again.
TEST_F(CaptureCacheTest, AModelEnteringOrLeavingItsWindowDrawsTheCaptureAgain)
{
    PassTestScene& s = *m_scene;
    ModelList statics;
    statics.Add(s.m_wall).Add(s.m_box, TimeWindow::Between(2.0, 4.0));
    CubeMapPass pass(s.GetTargets(), s.GetFrameState(), CubeMapPass::Kind::Unlit, ModelList{}, statics);
    pass.Initialize();
    const std::vector<std::pair<double, uint64_t>> runs = {
        {1.0, 1}, {1.5, 1}, {2.5, 2}, {3.0, 2}, {4.5, 3}, {5.0, 3},
    };
    for (const auto& [t, count] : runs)
    {
        pass.Run(glm::vec3(2.0f, 0.0f, -8.0f), t);
        EXPECT_EQ(pass.GetRenderCount(), count) << "t = " << t;
    }
}

// Skinned models: a new clip pose draws the unlit cube map and the shadow map again, the same
// pose does not.
TEST_F(CaptureCacheTest, ANewClipPoseDrawsTheCapturesAgain)
{
    std::shared_ptr<Model> model = LoadSkinned();
    ASSERT_TRUE(model);
    GameModel* figure = GameModel::Create(model, true);
    figure->SetPosition(glm::vec3(1.0f, 0.0f, -6.0f));
    PassTestScene& s = *m_scene;
    CubeMapPass cube(s.GetTargets(), s.GetFrameState(), CubeMapPass::Kind::Unlit, ModelList{&figure},
                     ModelList{&s.m_wall});
    ShadowMapPass shadow(s.GetFrameState(), 1.1f, 4.0f, ModelList{&figure}, ModelList{&s.m_wall});
    cube.Initialize();
    shadow.Initialize();
    ShadowCamera& camera = *s.m_sun.GetShadowCamera(0);
    const glm::vec3 centre(2.0f, 0.0f, -8.0f);
    auto frame = [&](double clipTime)
    {
        if (figure)
            figure->SetClipTime(CLIP, clipTime);
        cube.Run(centre, SceneT());
        shadow.Run(camera, SceneT());
    };
    const std::vector<std::pair<double, uint64_t>> poses = {{0.5, 1}, {0.5, 1}, {1.5, 2}, {1.5, 2}, {0.5, 3}};
    for (const auto& [clipTime, count] : poses)
    {
        frame(clipTime);
        EXPECT_EQ(cube.GetRenderCount(), count) << "clip time " << clipTime;
        EXPECT_EQ(shadow.GetRenderCount(), count) << "clip time " << clipTime;
    }
    GameModel::Delete(figure);
    // The model is gone: the lists skip it, and the captures change.
    frame(0.5);
    EXPECT_EQ(cube.GetRenderCount(), 4u);
    EXPECT_EQ(shadow.GetRenderCount(), 4u);
}

// The unlit capture of skinned and static models through the kept statics: every face and depth
// as when every model is drawn, and the statics drawn again only when they change.
TEST_F(CaptureCacheTest, KeptStaticsGiveTheFacesOfDrawingEveryModel)
{
    std::shared_ptr<Model> model = LoadSkinned();
    ASSERT_TRUE(model);
    GameModel* figure = GameModel::Create(model, true);
    figure->SetPosition(glm::vec3(1.0f, 0.0f, -6.0f));
    figure->SetClipTime(CLIP, 0.5);
    PassTestScene& s = *m_scene;
    CubeMapPass kept(s.GetTargets(), s.GetFrameState(), CubeMapPass::Kind::Unlit, ModelList{&figure},
                     ModelList{&s.m_wall, &s.m_box});
    CubeMapPass whole(s.GetTargets(), s.GetFrameState(), CubeMapPass::Kind::Unlit, ModelList{&figure},
                      ModelList{&s.m_wall, &s.m_box});
    whole.SetKeepsStatics(false);
    kept.Initialize();
    whole.Initialize();
    const RenderTexture& cube = *s.GetTargets().GetCubeMapRT();
    const glm::vec3 centre(2.0f, 0.0f, -8.0f);
    struct Step
    {
        const char* what;
        std::function<void()> change;
        glm::vec3 centre;
        uint64_t staticsDrawn;
    };
    const std::vector<Step> steps = {
        {"the first capture", [] {}, centre, 1},
        {"a new pose", [&] { figure->SetClipTime(CLIP, 1.5); }, centre, 1},
        {"the figure moved", [&] { figure->SetPosition(glm::vec3(3.0f, 0.5f, -9.0f)); }, centre, 1},
        {"a static moved", [&] { s.m_box->SetPosition(s.m_box->GetWorldPosition() + glm::vec3(0.5f, 0.0f, 0.0f)); },
         centre, 2},
        {"another centre", [] {}, centre + glm::vec3(0.0f, 0.5f, 0.0f), 3},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.change();
        whole.Run(step.centre, SceneT());
        const std::vector<uint8_t> expected = ReadCube(cube);
        kept.Run(step.centre, SceneT());
        EXPECT_TRUE(ReadCube(cube) == expected);
        EXPECT_EQ(kept.GetStaticsRenderCount(), step.staticsDrawn);
    }
    EXPECT_EQ(whole.GetStaticsRenderCount(), 0u);
    GameModel::Delete(figure);
}

// A capture whose viewer sees none of the models that show it (here the scene's glass ball, named
// by its glass pass) draws nothing, whatever changed; the first one that sees a reader again draws
// when something changed meanwhile, and gives the faces of a capture that always draws.
TEST_F(CaptureCacheTest, ACaptureNoReaderShowsIsLeftUntilOneIsInSight)
{
    PassTestScene& s = *m_scene;
    std::unique_ptr<CubeMapPass> capture = MakeWallAndBoxCapture();
    CubeMapPass& read = *capture;
    const glm::vec3 centre(2.0f, 0.0f, -8.0f);
    Camera& viewer = *s.GetActiveCamera();
    // The glass ball lies ahead (-z); turned about, the viewer looks away from it.
    const glm::mat4 ahead = viewer.GetWorldRotation();
    const glm::mat4 away = glm::rotate(glm::mat4(1.0f), glm::pi<float>(), glm::vec3(0.0f, 1.0f, 0.0f)) * ahead;
    struct Step
    {
        const char* what;
        std::function<void()> change;
        bool seen;
        uint64_t drawn;
    };
    const std::vector<Step> steps = {
        {"the first capture in sight", [] {}, true, 1},
        {"looking away", [] {}, false, 1},
        {"a static moved while out of sight", [&] { s.m_box->SetPosition(glm::vec3(0.5f, 0.0f, -10.0f)); }, false, 1},
        {"in sight again", [] {}, true, 2},
        {"in sight, nothing changed", [] {}, true, 2},
        {"looking away, nothing changed", [] {}, false, 2},
        {"in sight again, nothing changed", [] {}, true, 2},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.change();
        viewer.SetRotation(step.seen ? ahead : away);
        ASSERT_EQ(s.m_glassBall->MayBeInView(viewer.GetProjectionMatrix() * viewer.GetViewMatrix()), step.seen);
        const uint64_t unseen = read.GetUnseenCount();
        read.Run(centre, viewer, SceneT());
        EXPECT_EQ(read.GetRenderCount(), step.drawn);
        EXPECT_EQ(read.GetUnseenCount(), unseen + (step.seen ? 0 : 1));
    }
    viewer.SetRotation(ahead);

    // The faces show the box where it stands now, as a capture without readers draws them.
    ExpectFacesOfACaptureThatAlwaysDraws(centre);
}

// A second model that shows the faces, named by a glass pass of its own, keeps them fresh while it
// is in sight, though the first one is not.
TEST_F(CaptureCacheTest, ASecondModelShowingTheFacesKeepsThemFresh)
{
    PassTestScene& s = *m_scene;
    std::unique_ptr<CubeMapPass> capture = MakeWallAndBoxCapture();
    CubeMapPass& read = *capture;
    const glm::vec3 centre(2.0f, 0.0f, -8.0f);
    Camera& viewer = *s.GetActiveCamera();
    // Turned left, the viewer sees the box but not the glass ball.
    const glm::mat4 ahead = viewer.GetWorldRotation();
    viewer.SetRotation(glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), glm::vec3(0.0f, 1.0f, 0.0f)) * ahead);
    const glm::mat4 clipFromWorld = viewer.GetProjectionMatrix() * viewer.GetViewMatrix();
    ASSERT_FALSE(s.m_glassBall->MayBeInView(clipFromWorld));
    ASSERT_TRUE(s.m_box->MayBeInView(clipFromWorld));

    read.Run(centre, viewer, SceneT());
    EXPECT_EQ(read.GetRenderCount(), 1u) << "the first capture is drawn, seen or not";
    s.m_wall->SetPosition(glm::vec3(0.0f, 0.5f, 6.0f));
    read.Run(centre, viewer, SceneT());
    EXPECT_EQ(read.GetRenderCount(), 1u) << "no model that shows the faces is in sight";
    EXPECT_EQ(read.GetUnseenCount(), 1u);

    {
        GlassPass second(s.GetTargets(), "blinnphong ex", ModelList{}, ModelList{&s.m_box}, true);
        EXPECT_EQ(read.GetReaders().GetEntries().size(), 2u);
        read.Run(centre, viewer, SceneT());
        EXPECT_EQ(read.GetRenderCount(), 2u) << "the box shows the faces: they are drawn anew";
        EXPECT_EQ(read.GetUnseenCount(), 1u);
        SCOPED_TRACE("the faces show the wall where it stands now");
        ExpectFacesOfACaptureThatAlwaysDraws(centre);
    }
    EXPECT_EQ(read.GetReaders().GetEntries().size(), 1u) << "a pass that goes names its models no more";
    viewer.SetRotation(ahead);
}

// A shadow map drawn over kept statics: the depths of drawing every model, with only the pixels
// around the skinned model restored once the statics stood still, and the whole map whenever
// the map or the statics changed. A copied depth passes through a float on its way back into the
// 24-bit map, which can land it one unit off (6e-8 of the depth range).
TEST_F(CaptureCacheTest, KeptShadowStaticsGiveTheDepthsOfDrawingEveryModel)
{
    std::shared_ptr<Model> model = LoadSkinned();
    ASSERT_TRUE(model);
    GameModel* figure = GameModel::Create(model, true);
    figure->SetPosition(glm::vec3(1.0f, 0.0f, -6.0f));
    // Its back faces to the light: those carry a shadow map's depth.
    figure->RotateY(180.0f);
    figure->SetClipTime(CLIP, 0.5);
    PassTestScene& s = *m_scene;
    // Two maps seen alike, one for each pass, so that neither touches the other's.
    constexpr int SIZE = 256;
    auto makeCamera = [&]
    {
        auto camera = std::make_unique<ShadowCamera>(RenderTexture::GenerateDepthOnly(GL_DEPTH_COMPONENT, SIZE, SIZE));
        camera->SetOrthogonalProjection(-10, 10, 10, -10, 1, 40);
        camera->SetPosition(glm::vec3(-6.0f, 15.0f, 0.0f));
        camera->LookAt(glm::vec3(-1.5f, 0.0f, -6.0f));
        return camera;
    };
    std::unique_ptr<ShadowCamera> keptCamera = makeCamera();
    std::unique_ptr<ShadowCamera> wholeCamera = makeCamera();
    ASSERT_TRUE(keptCamera->GetRenderTexture() && wholeCamera->GetRenderTexture());
    ShadowMapPass kept(s.GetFrameState(), 1.1f, 4.0f, ModelList{&figure}, ModelList{&s.m_wall, &s.m_box});
    ShadowMapPass whole(s.GetFrameState(), 1.1f, 4.0f, ModelList{&figure}, ModelList{&s.m_wall, &s.m_box});
    whole.SetKeepsStatics(false);
    kept.Initialize();
    whole.Initialize();
    struct Step
    {
        const char* what;
        std::function<void()> change;
        uint64_t staticsDrawn;
        bool partial; ///< only the pixels around the figure are drawn
    };
    const std::vector<Step> steps = {
        {"the first drawing", [] {}, 0, false},
        {"a new pose over statics that stood still", [&] { figure->SetClipTime(CLIP, 1.5); }, 1, false},
        {"another pose", [&] { figure->SetClipTime(CLIP, 0.5); }, 1, true},
        {"the figure moved", [&] { figure->SetPosition(glm::vec3(-4.0f, 0.0f, -3.0f)); }, 1, true},
        {"a static moved", [&] { s.m_box->SetPosition(s.m_box->GetWorldPosition() + glm::vec3(0.5f, 0.0f, 0.0f)); }, 1,
         false},
        {"a pose over the moved static", [&] { figure->SetClipTime(CLIP, 1.5); }, 2, false},
        {"the map cleared", [&] { ShadowMapPass::ClearToFarDepth(keptCamera.get()); }, 2, false},
        {"a pose after the clear", [&] { figure->SetClipTime(CLIP, 0.5); }, 2, true},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.change();
        whole.Run(*wholeCamera, SceneT());
        kept.Run(*keptCamera, SceneT());
        // The kept depths are copied texel for texel: not one unit apart.
        EXPECT_EQ(MostDepthUnitsApart(ReadDepth(*keptCamera->GetRenderTexture()),
                                      ReadDepth(*wholeCamera->GetRenderTexture())),
                  0.0);
        EXPECT_EQ(kept.GetStaticsRenderCount(), step.staticsDrawn);
        if (step.partial)
            EXPECT_LT(kept.GetLastDrawnPixels(), SIZE * SIZE / 4);
        else
            EXPECT_EQ(kept.GetLastDrawnPixels(), SIZE * SIZE);
    }
    EXPECT_EQ(whole.GetStaticsRenderCount(), 0u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    GameModel::Delete(figure);
}

// A drawn shadow map leaves a fence for the vertex stages that read it; a kept one does not.
TEST_F(CaptureCacheTest, ADrawnShadowMapLeavesAFenceForItsReaders)
{
    ShadowMapFence::Release();
    RunShadow();
    EXPECT_TRUE(ShadowMapFence::IsPending());
    ShadowMapFence::WaitUntilFinished();
    EXPECT_FALSE(ShadowMapFence::IsPending());
    RunShadow();
    EXPECT_FALSE(ShadowMapFence::IsPending()) << "nothing changed: the map is kept";
    m_scene->m_shadowPass.Invalidate();
    RunShadow();
    EXPECT_TRUE(ShadowMapFence::IsPending());
    ShadowMapFence::Release();
    EXPECT_FALSE(ShadowMapFence::IsPending());
    ShadowMapFence::WaitUntilFinished(); // none pending: returns at once
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A new target (a scene's targets made again) or a scene's first capture always draws.
TEST_F(CaptureCacheTest, ARecreatedTargetIsDrawnAgain)
{
    PassTestScene& s = *m_scene;
    RunLitCube();
    const uint64_t cubes = s.m_litCubeMapPass.GetRenderCount();
    RunLitCube();
    ASSERT_EQ(s.m_litCubeMapPass.GetRenderCount(), cubes);
    s.GetTargets().Create({SceneTarget::CubeMap}, CubeMapSettings{64, glm::vec4(0.2f, 0.2f, 0.8f, 1.0f), ""});
    RunLitCube();
    EXPECT_EQ(s.m_litCubeMapPass.GetRenderCount(), cubes + 1);
}

// Keys: equal values give equal keys, any changed value another key (pure logic).
TEST(CaptureKeyTest, KeysAreEqualExactlyWhenTheirValuesAre)
{
    auto key = [](float x, int32_t n)
    {
        CaptureKey k;
        k.Add(glm::vec3(x, 1.0f, 2.0f));
        k.Add(n);
        return k;
    };
    EXPECT_TRUE(key(0.5f, 3) == key(0.5f, 3));
    EXPECT_TRUE(key(0.5f, 3) != key(0.5f, 4));
    EXPECT_TRUE(key(0.5f, 3) != key(std::nextafter(0.5f, 1.0f), 3));
    CaptureKey shorter;
    shorter.Add(glm::vec3(0.5f, 1.0f, 2.0f));
    EXPECT_TRUE(shorter != key(0.5f, 3));
}

} // namespace tav
