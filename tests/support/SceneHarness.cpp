/*
 * Plays one scene on a simulated clock and reads its pictures back. The constructor points the
 * Window time and key sources at this object; Begin registers the input helper and skybox, then
 * adds and starts the scene. Time then moves in Frame alone, which AdvanceTo and DrawFramesUpTo
 * repeat, and End or the destructor stops the scene. The catalogue and the registry values are
 * shared by the whole executable, so the SceneTest fixture loads and releases them per suite and
 * sets the effect switches again before each test.
 */
#include "tests/support/SceneHarness.h"

#include "assets/ResourceManager.h"
#include "demo/AssetCatalogue.h"
#include "demo/DemoScene.h"
#include "demo/SceneBase.h"
#include "engine/FourCC.h"
#include "engine/GlobalRegistry.h"
#include "engine/Window.h"
#include "shading/Skybox.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TestPaths.h"

#include <GL/glew.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace tav
{

namespace
{
// The frame loop's order keys.
constexpr uint32_t ORDER_INPUT = 2;
constexpr uint32_t ORDER_SETTINGS = 5;
constexpr uint32_t ORDER_SCENE = 69;
constexpr int KEY_NEXT_SCENE = 'N';

// Set only after a complete load and cleared by ReleaseCatalogue, so that the next suite loads the
// assets again.
bool g_catalogueLoaded = false;
} // namespace

bool SceneHarness::EnsureContext()
{
    return EnsureGLContext(WIDTH, HEIGHT);
}

void SceneHarness::LoadCatalogue()
{
    // Written before the early return below, so a call that finds the catalogue loaded still puts
    // back the screen size and the aspects (1280 / 720 = 1.78, inverse 0.5625).
    GlobalRegistry& registry = GlobalRegistry::GetInstance();
    registry.m_width = WIDTH;
    registry.m_height = HEIGHT;
    registry.m_aspect = static_cast<float>(WIDTH) / static_cast<float>(HEIGHT);
    registry.m_inverseAspect = static_cast<float>(HEIGHT) / static_cast<float>(WIDTH);
    if (g_catalogueLoaded || !EnsureContext())
        return;
    // LoadAssets runs with the data directory as the working directory; the directory is
    // process-wide, so the old one is put back for the tests.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(DataDir());
    LoadAssets();
    std::filesystem::current_path(previous);
    g_catalogueLoaded = true;
}

void SceneHarness::ReleaseCatalogue()
{
    ResourceManager::GetInstance().ClearAll();
    g_catalogueLoaded = false;
}

// The engine gets an empty scene list because Begin adds the one scene itself. The scene is held
// by reference and must outlive the harness.
SceneHarness::SceneHarness(DemoScene& scene, double startElapsed, double step)
    : m_scene(scene), m_engine(std::vector<std::unique_ptr<DemoScene>>{}), m_startElapsed(startElapsed), m_step(step)
{
    m_time.now = startElapsed;
    m_time.elapsed = startElapsed;
    // Equal to elapsed, so that the first frame's delta does not count the time before the start.
    m_time.previousElapsed = startElapsed;
    // Both sources capture this, which is why the destructor has to clear them.
    Window::SetTimeSource([this] { return m_time.now; });
    Window::SetKeySource([this](int key) { return m_keysDown.count(key) ? 1 : 0; });
}

SceneHarness::~SceneHarness()
{
    if (m_begun && !m_ended)
        End();
    // The engine was given plain pointers to m_settings and the scene, so they are taken out while
    // both still exist. The registry entries go next, before the skybox they point to is
    // destroyed.
    m_engine.RemoveAllComponents();
    GlobalRegistry& registry = GlobalRegistry::GetInstance();
    registry.RemovePointer(REGISTRY_KEY_SKYBOX);
    registry.RemovePointer(REGISTRY_KEY_INPUT);
    m_skybox.reset();
    Window::SetTimeSource(nullptr);
    Window::SetKeySource(nullptr);
}

void SceneHarness::Begin()
{
    // The input helper, settings and skybox are in place before the scene is added, so its
    // Initialize and Start can already find them.
    GlobalRegistry& registry = GlobalRegistry::GetInstance();
    InputHelper& input = m_engine.Input();
    input.AddKey(KEY_NEXT_SCENE);
    m_engine.AddComponent(&input, ORDER_INPUT);
    registry.AddPointer(REGISTRY_KEY_INPUT, &input);
    m_engine.AddComponent(&m_settings, ORDER_SETTINGS);
    m_skybox = std::make_unique<Skybox>("skybox");
    registry.AddPointer(REGISTRY_KEY_SKYBOX, m_skybox.get());

    m_engine.AddComponent(&m_scene, ORDER_SCENE, ORDER_SCENE);
    m_scene.Start(&m_engine, m_time);
    glEnable(GL_FRAMEBUFFER_SRGB);
    m_begun = true;
}

void SceneHarness::Frame(double delta, bool draw)
{
    // The delta is taken from the clock against previousElapsed, which is therefore updated only
    // afterwards.
    m_time.now += delta;
    m_time.elapsed = m_time.now - m_time.start;
    m_time.delta = m_time.elapsed - m_time.previousElapsed;
    m_time.previousElapsed = m_time.elapsed;
    m_engine.UpdateComponents(m_time);
    if (draw)
        m_engine.DrawComponents(m_time);
}

void SceneHarness::AdvanceTo(double sceneTime)
{
    // The last frame is between half a step and one and a half steps long when at least one whole
    // step came before it: 3.3 steps become 1, 1 and 1.3. This avoids a tiny closing frame. A
    // target already reached runs no frame.
    const double target = m_startElapsed + sceneTime;
    // Whole steps while more than half a step is left, then one frame landing on the target.
    while (target - m_time.elapsed > 1.5 * m_step)
        Frame(m_step, false);
    if (target > m_time.elapsed)
        Frame(target - m_time.elapsed, false);
}

void SceneHarness::Draw()
{
    m_engine.DrawComponents(m_time);
}

void SceneHarness::DrawFramesUpTo(double sceneTime, int frames)
{
    // With a step of 1/30, scene time 2 and 3 frames, this advances to 1.9 undrawn and the loop
    // draws the frames ending at 2.0. If the clock is already past that point, the drawn frames
    // end later than sceneTime.
    AdvanceTo(sceneTime - frames * m_step);
    for (int i = 0; i < frames; ++i)
        Frame(m_step, true);
}

void SceneHarness::End()
{
    // Makes a second call harmless, and also a call without Begin.
    if (!m_begun || m_ended)
        return;
    m_scene.Stop(&m_engine, m_time);
    m_engine.RemoveComponent(&m_scene);
    m_ended = true;
}

std::vector<uint8_t> SceneHarness::ReadFrame() const
{
    std::vector<uint8_t> rgb(static_cast<size_t>(WIDTH) * HEIGHT * 3);
    // A pass may leave its own framebuffer bound, so the window's is chosen explicitly. Alignment
    // 1 keeps rows unpadded, as the buffer size assumes.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, WIDTH, HEIGHT, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

ScenePicture SceneHarness::ReadPicture() const
{
    return ScenePicture{WIDTH, HEIGHT, ReadFrame()};
}

bool SceneHarness::WritePng(const std::vector<uint8_t>& rgb, const std::string& path)
{
    if (rgb.size() != static_cast<size_t>(WIDTH) * HEIGHT * 3)
        return false;
    return ScenePicture{WIDTH, HEIGHT, rgb}.WritePng(path);
}

void SceneHarness::DumpIfAsked(const std::vector<uint8_t>& rgb, const std::string& name)
{
    const char* dir = std::getenv("TAV_SHOT_DIR");
    // An unset or empty variable writes nothing, and a failed write does not fail the test.
    if (dir && *dir)
        WritePng(rgb, std::string(dir) + "/" + name + ".png");
}

void SceneTest::SetUpTestSuite()
{
    if (SceneHarness::EnsureContext())
        SceneHarness::LoadCatalogue();
}

void SceneTest::TearDownTestSuite()
{
    SceneHarness::ReleaseCatalogue();
}

void SceneTest::SetUp()
{
    GLTest::SetUp();
    GlobalRegistry& registry = GlobalRegistry::GetInstance();
    // Set before each test, so that a test which switches an effect off does not change the next
    // one.
    registry.m_ssaoEnabled = true;
    registry.m_dofEnabled = true;
    registry.m_normalMappingEnabled = true;
    // The tests of a scene's own counts and states see its frames alone; the golden frames and
    // the warm-up's own tests switch the warm-up on.
    SceneBase::SetWarmsUpOnStart(false);
}

} // namespace tav
