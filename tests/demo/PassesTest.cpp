#include "tests/demo/PassTestScene.h"

#include "assets/RenderTexture.h"
#include "engine/FourCC.h"
#include "engine/GlobalRegistry.h"
#include "engine/InputHelper.h"
#include "engine/LogCapture.h"
#include "engine/Window.h"
#include "scene/GameModel.h"
#include "scene/QuakeCamera.h"
#include "scene/ShadowCamera.h"
#include "shading/PlanarMirror.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

namespace tav
{

namespace
{
constexpr int WIDTH = 160;
constexpr int HEIGHT = 90;

using Pixel = std::array<uint8_t, 3>;

/// The colour attachment of a 2D target, bottom row first.
std::vector<Pixel> ReadColor(const RenderTexture& target)
{
    std::vector<Pixel> pixels(static_cast<size_t>(target.GetWidth() * target.GetHeight()));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.GetFrameBuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.GetWidth(), target.GetHeight(), GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return pixels;
}

Pixel At(const std::vector<Pixel>& pixels, const RenderTexture& target, int x, int y)
{
    return pixels[static_cast<size_t>(y * target.GetWidth() + x)];
}

/// Writes the picture as a PPM into $TAV_DUMP_DIR (when set), to look at it.
void Dump(const std::vector<Pixel>& pixels, const RenderTexture& target, const char* name)
{
    const char* dir = std::getenv("TAV_DUMP_DIR");
    if (!dir)
        return;
    std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
    out << "P6\n" << target.GetWidth() << " " << target.GetHeight() << "\n255\n";
    for (int y = target.GetHeight() - 1; y >= 0; --y)
        out.write(reinterpret_cast<const char*>(&pixels[static_cast<size_t>(y * target.GetWidth())]),
                  target.GetWidth() * 3);
}

/// The fixed state every pass is entered with and must leave behind.
void SetDefaultState()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, WIDTH, HEIGHT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
}

void ExpectDefaultState(const std::string& pass)
{
    GLint frameBuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frameBuffer);
    EXPECT_EQ(frameBuffer, 0) << pass;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, WIDTH, HEIGHT})) << pass;
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE)) << pass;
    GLint cull = 0, front = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &cull);
    glGetIntegerv(GL_FRONT_FACE, &front);
    EXPECT_EQ(cull, GL_BACK) << pass;
    EXPECT_EQ(front, GL_CCW) << pass;
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST)) << pass;
    GLboolean color[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, color);
    EXPECT_TRUE(color[0] && color[1] && color[2] && color[3]) << pass;
    GLboolean depth = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depth);
    EXPECT_TRUE(depth) << pass;
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL)) << pass;
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << pass;
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << pass;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << pass;
}
} // namespace

class PassesTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped())
            return;
        GlobalRegistry& registry = GlobalRegistry::GetInstance();
        m_saved = {registry.m_width, registry.m_height};
        m_savedAspect = registry.m_aspect;
        m_savedSsao = registry.m_ssaoEnabled;
        m_savedDof = registry.m_dofEnabled;
        registry.m_width = WIDTH;
        registry.m_height = HEIGHT;
        registry.m_aspect = float(WIDTH) / float(HEIGHT);
        registry.m_ssaoEnabled = true;
        registry.m_dofEnabled = true;

        LoadPassPrograms();
        m_meshes = TestMeshes::Make(MakeTempDir("demo-passes"));
        ASSERT_TRUE(m_meshes.cube && m_meshes.quad && m_meshes.sphere);
        m_scene = std::make_unique<PassTestScene>(m_meshes);
        // The scene watches its keys through the engine's InputHelper, found in the registry.
        if (registry.GetPointer(REGISTRY_KEY_INPUT) == nullptr)
        {
            registry.AddPointer(REGISTRY_KEY_INPUT, &m_input);
            m_registeredInput = true;
        }
        m_scene->Initialize(nullptr);
        m_time.elapsed = 20.0;
        m_scene->Start(nullptr, m_time);
        m_time.elapsed = 40.0;
        SetDefaultState();
    }

    void TearDown() override
    {
        if (m_scene)
        {
            m_scene->Stop(nullptr, m_time);
            m_scene->Finalize(nullptr);
            m_scene.reset();
        }
        m_meshes = TestMeshes();
        GlobalRegistry& registry = GlobalRegistry::GetInstance();
        if (m_registeredInput)
            registry.RemovePointer(REGISTRY_KEY_INPUT);
        m_registeredInput = false;
        registry.m_width = m_saved[0];
        registry.m_height = m_saved[1];
        registry.m_aspect = m_savedAspect;
        registry.m_ssaoEnabled = m_savedSsao;
        registry.m_dofEnabled = m_savedDof;
        GLTest::TearDown();
    }

    double SceneT() const { return m_scene->SceneTime(m_time); }

    TestMeshes m_meshes;
    InputHelper m_input;
    bool m_registeredInput = false;
    std::unique_ptr<PassTestScene> m_scene;
    GameTime m_time;
    std::array<int, 2> m_saved{};
    float m_savedAspect = 1.0f;
    bool m_savedSsao = true;
    bool m_savedDof = true;
};

TEST_F(PassesTest, EveryPassLeavesTheDefaultState)
{
    PassTestScene& s = *m_scene;
    Camera& camera = *s.GetActiveCamera();
    LightData lights = s.MakeLightData(m_time);
    const double t = SceneT();
    const std::vector<std::pair<const char*, std::function<void()>>> passes = {
        {"SSAO pass", [&] { EXPECT_TRUE(s.m_ssaoPass.Run(camera, t, 0, 1.0f, 0.15f, 0.0001f, 0.01f)); }},
        {"SSAO apply", [&] { EXPECT_TRUE(s.m_ssaoApply.Run()); }},
        {"shadow-map pass", [&] { s.m_shadowPass.Run(*s.m_sun.GetShadowCamera(0), t); }},
        {"heat-mask pass", [&] { s.m_heatMaskPass.Run(camera, t); }},
        {"mirror pass", [&] { s.m_mirrorPass.Run(camera, lights, t); }},
        {"cube-map pass (lit)", [&] { s.m_litCubeMapPass.Run(glm::vec3(2, 0, -8), camera, lights, t); }},
        {"cube-map pass (unlit)", [&] { s.m_unlitCubeMapPass.Run(glm::vec3(2, 0, -8), camera, lights, t); }},
        {"glass pass", [&] { s.m_glassPass.Run(camera, lights, t); }},
        {"god-ray mask pass", [&] { s.m_godRayMaskPass.Run(camera, t); }},
        {"god-ray pass", [&] { s.m_godRayPass.Run(camera, glm::vec3(0, 5, -20)); }},
        {"blood-splatter pass", [&] { s.m_bloodSplatterPass.Run(t); }},
        {"composition pass (dof and heat)",
         [&] { EXPECT_EQ(s.m_compositionPass.Run(m_time, camera, 8.0f, 37.5), Composition::DofAndHeat); }},
        {"composition pass (heat)",
         [&] { EXPECT_EQ(s.m_compositionPass.Run(m_time, camera, 8.0f, 20.0), Composition::HeatDistortion); }},
    };
    LogCapture log;
    for (const auto& [name, run] : passes)
    {
        SetDefaultState();
        run();
        ExpectDefaultState(name);
    }
    EXPECT_EQ(log.Count(LOG_ERROR), 0u);
    for (const std::string& line : log.Lines())
        EXPECT_EQ(line.find("WARNING"), std::string::npos) << line;

    // The whole frame too, as the scene's Draw orders the passes.
    SetDefaultState();
    s.Draw(m_time);
    ExpectDefaultState("Draw");
    Dump(ReadColor(*s.GetTargets().m_sceneRT), *s.GetTargets().m_sceneRT, "scene");
    Dump(ReadColor(*s.GetTargets().m_ssaoRT), *s.GetTargets().m_ssaoRT, "ssao");
}

TEST_F(PassesTest, WithSsaoOffNoSsaoPassRuns)
{
    PassTestScene& s = *m_scene;
    RenderTexture& ssao = *s.GetTargets().m_ssaoRT;
    RenderTexture& scene = *s.GetTargets().m_sceneRT;
    const glm::vec4 marker(0.2f, 0.7f, 0.3f, 1.0f);
    auto mark = [&](RenderTexture& target)
    {
        const glm::vec4 clear = target.GetClearColor();
        target.Bind();
        target.SetClearColor(marker);
        target.Clear();
        target.SetClearColor(clear);
        target.Unbind();
    };
    mark(ssao);
    mark(scene);
    const Pixel ssaoBefore = At(ReadColor(ssao), ssao, 10, 10);
    const Pixel sceneBefore = At(ReadColor(scene), scene, 10, 10);

    GlobalRegistry::GetInstance().m_ssaoEnabled = false;
    glViewport(0, 0, 7, 7);
    EXPECT_FALSE(s.m_ssaoPass.Run(*s.GetActiveCamera(), SceneT(), 0, 1.0f, 0.15f, 0.0001f, 0.01f));
    scene.Bind();
    EXPECT_FALSE(s.m_ssaoApply.Run());
    scene.Unbind();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 7);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(At(ReadColor(ssao), ssao, 10, 10), ssaoBefore);
    EXPECT_EQ(At(ReadColor(scene), scene, 10, 10), sceneBefore);

    // Switched on again, the pass writes its targets from the next call on.
    GlobalRegistry::GetInstance().m_ssaoEnabled = true;
    EXPECT_TRUE(s.m_ssaoPass.Run(*s.GetActiveCamera(), SceneT(), 0, 1.0f, 0.15f, 0.0001f, 0.01f));
    EXPECT_NE(At(ReadColor(ssao), ssao, 10, 10), ssaoBefore);
}

TEST_F(PassesTest, MirrorKeepsTheClearColourOutsideThePanes)
{
    PassTestScene& s = *m_scene;
    RenderTexture& mirror = *s.GetTargets().m_mirrorRT;
    mirror.Bind();
    mirror.Clear();
    mirror.Unbind();
    const Pixel clear = At(ReadColor(mirror), mirror, 0, 0);

    s.m_mirrorPass.Run(*s.GetActiveCamera(), s.MakeLightData(m_time), SceneT());
    const std::vector<Pixel> pixels = ReadColor(mirror);
    Dump(pixels, mirror, "mirror");

    // The pane (x, y in -1..1 at z = -4) seen through the 60-degree camera with the window's aspect.
    const double f = 1.0 / std::tan(glm::radians(30.0));
    const double aspect = double(WIDTH) / double(HEIGHT);
    const double halfX = f / aspect / 4.0 * mirror.GetWidth() / 2.0;
    const double halfY = f / 4.0 * mirror.GetHeight() / 2.0;
    const double cx = mirror.GetWidth() / 2.0, cy = mirror.GetHeight() / 2.0;
    int inside = 0, outside = 0;
    for (int y = 0; y < mirror.GetHeight(); y += 4)
        for (int x = 0; x < mirror.GetWidth(); x += 4)
        {
            const double dx = std::abs(x + 0.5 - cx), dy = std::abs(y + 0.5 - cy);
            const Pixel p = At(pixels, mirror, x, y);
            if (dx > halfX + 3 || dy > halfY + 3)
            {
                ++outside;
                ASSERT_EQ(p, clear) << "outside the pane at " << x << ", " << y;
            }
            else if (dx < halfX - 3 && dy < halfY - 3)
            {
                ++inside;
                // The red wall behind the camera, seen in the mirror.
                ASSERT_GT(p[0], p[1] + 40) << "inside the pane at " << x << ", " << y;
            }
        }
    EXPECT_GT(inside, 100);
    EXPECT_GT(outside, 1000);
}

TEST_F(PassesTest, MirrorExtrasSeeTheMirroredWindingAndCannotLeakState)
{
    PassTestScene& s = *m_scene;
    std::vector<GLint> windings;
    auto frontFace = []
    {
        GLint front = 0;
        glGetIntegerv(GL_FRONT_FACE, &front);
        return front;
    };
    s.m_mirrorPass.SetMirroredExtras(
        [&](const MirrorView& view)
        {
            windings.push_back(frontFace());
            EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
            EXPECT_EQ(view.projection, s.m_planarMirror->GetMirroredProjection(view.camera));
        });
    s.m_mirrorPass.SetExtras(
        [&](const MirrorView&)
        {
            windings.push_back(frontFace());
            EXPECT_TRUE(glIsEnabled(GL_STENCIL_TEST));
            // An extra that forgets to clean up.
            glFrontFace(GL_CW);
        });
    s.m_mirrorPass.Run(*s.GetActiveCamera(), s.MakeLightData(m_time), SceneT());
    EXPECT_EQ(windings, (std::vector<GLint>{GL_CW, GL_CCW}));
    ExpectDefaultState("mirror pass with extras");
}

TEST_F(PassesTest, UpdateFollowsTheActiveCamera)
{
    ASSERT_TRUE(m_registeredInput) << "another InputHelper is registered";
    // Heat sphere 10 units in front of the scripted camera.
    m_time.elapsed = 41.0;
    m_scene->Update(m_time);
    EXPECT_EQ(m_scene->GetActiveCamera(), &m_scene->GetDemoCamera());
    EXPECT_FLOAT_EQ(m_scene->GetHeatFactor(), 10.0f / 80.0f * 8.5f + 6.5f);
    EXPECT_DOUBLE_EQ(m_scene->GetFlashTimer(), 41.0);
    EXPECT_TRUE(m_scene->IsFlashLit(m_time));
    m_time.elapsed = 41.2;
    EXPECT_FALSE(m_scene->IsFlashLit(m_time));

    // Enter, pressed and released, swaps the cameras each time it goes down.
    struct KeySource
    {
        explicit KeySource(bool& enter)
        {
            Window::SetKeySource([&enter](int key) { return key == GLFW_KEY_ENTER && enter ? 1 : 0; });
        }
        ~KeySource() { Window::SetKeySource({}); }
    };
    bool enter = false;
    KeySource keys(enter);
    auto frame = [&](bool down)
    {
        enter = down;
        m_input.Update(m_time);
        m_scene->Update(m_time);
    };
    frame(true);
    ASSERT_EQ(m_scene->GetActiveCamera(), m_scene->GetQuakeCamera());
    const glm::vec3 toSphere = glm::vec3(0.0f, 0.0f, -10.0f) - m_scene->GetQuakeCamera()->GetWorldPosition();
    ASSERT_GT(std::abs(glm::length(toSphere) - 10.0f), 1.0f) << "the free-fly camera starts elsewhere";
    EXPECT_FLOAT_EQ(m_scene->GetHeatFactor(), SceneBase::HeatFactorForDistance(glm::length(toSphere)));
    frame(true); // held: no second swap
    EXPECT_EQ(m_scene->GetActiveCamera(), m_scene->GetQuakeCamera());
    frame(false);
    frame(true);
    EXPECT_EQ(m_scene->GetActiveCamera(), &m_scene->GetDemoCamera());
    EXPECT_FLOAT_EQ(m_scene->GetHeatFactor(), 10.0f / 80.0f * 8.5f + 6.5f);
}

TEST_F(PassesTest, HeatMaskHidesTheSphereBehindABlackOccluder)
{
    PassTestScene& s = *m_scene;
    RenderTexture& mask = *s.GetTargets().m_heatMaskRT;
    s.m_heatMaskPass.Run(*s.GetActiveCamera(), SceneT());
    std::vector<Pixel> pixels = ReadColor(mask);
    Dump(pixels, mask, "heatmask");

    // The sphere is about 7.8 pixels in radius around the centre; the box hides its left half.
    const Pixel visible = At(pixels, mask, 84, 45);
    const Pixel hidden = At(pixels, mask, 76, 45);
    EXPECT_GT(visible[2], 128);
    EXPECT_EQ(hidden, (Pixel{0, 0, 0}));
    EXPECT_EQ(At(pixels, mask, 120, 45), (Pixel{0, 0, 0}));

    // Without the occluder the same pixel shows the sphere.
    s.m_box->SetPosition(glm::vec3(0.0f, 100.0f, -6.0f));
    SetDefaultState();
    s.m_heatMaskPass.Run(*s.GetActiveCamera(), SceneT());
    pixels = ReadColor(mask);
    EXPECT_GT(At(pixels, mask, 76, 45)[2], 128);
}

TEST_F(PassesTest, ShadowMapsStartAtTheFarDepth)
{
    ShadowCamera& shadow = *m_scene->m_sun.GetShadowCamera(0);
    RenderTexture& target = *shadow.GetRenderTexture();
    auto depthAt = [&](int x, int y)
    {
        float depth = -1.0f;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target.GetFrameBuffer());
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        return depth;
    };
    EXPECT_FLOAT_EQ(depthAt(5, 5), 1.0f);
    EXPECT_FLOAT_EQ(depthAt(128, 128), 1.0f);

    // The pass writes the models' depth: the box lies under the light's centre line.
    m_scene->m_shadowPass.Run(shadow, SceneT());
    EXPECT_LT(depthAt(128, 128), 1.0f);
}

TEST_F(PassesTest, SplatterIndexStopsAt19)
{
    BloodSplatterPass& pass = m_scene->m_bloodSplatterPass;
    for (int frame = 0; frame < 400; ++frame)
        pass.Run(48.5 + frame * 0.05);
    EXPECT_EQ(pass.GetIndex(), 19);
    pass.Run(1000.0);
    EXPECT_EQ(pass.GetIndex(), 19);
    ExpectDefaultState("blood-splatter pass");
}

TEST_F(PassesTest, MissingTargetsLogTheColourTextureLine)
{
    LogCapture log;
    EXPECT_EQ(SceneTargets::ColorTextureOf(nullptr), 0u);
    EXPECT_TRUE(log.Contains("There is no Color Texture attached to RenderTexture"));
    EXPECT_NE(SceneTargets::ColorTextureOf(m_scene->GetTargets().m_sceneRT), 0u);
    // Sizes as the scenes make them: half-window SSAO chain, fixed mirror size.
    const SceneTargets& targets = m_scene->GetTargets();
    EXPECT_EQ(targets.m_normalDepthRT->GetWidth(), WIDTH / 2);
    EXPECT_EQ(targets.m_blurRT->GetHeight(), HEIGHT / 2);
    EXPECT_EQ(targets.m_mirrorRT->GetWidth(), 1024);
    EXPECT_EQ(targets.m_mirrorRT->GetHeight(), 512);
    EXPECT_EQ(targets.m_sceneRT->GetClearColor(), glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
}

} // namespace tav
