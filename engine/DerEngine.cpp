/*
 * Plays scenes one after another in a frame loop. A pass of Run reads the clock, lets
 * SwitchScenesIfDue replace a scene that is over, then updates, draws and swaps buffers. Update is
 * reached through the engine's own entry in the update map and sets m_running and m_nextScene,
 * which the next pass reads.
 */
#include "engine/DerEngine.h"

#include "demo/DemoScene.h"
#include "demo/SceneList.h"
#include "engine/Diagnostics.h"
#include "engine/GlobalRegistry.h"
#include "engine/Log.h"
#include "engine/SettingsComponent.h"
#include "engine/Window.h"
#include "effects/FPSDisplay.h"
#include "shading/Skybox.h"

#include <GL/glew.h>

namespace tav
{

namespace
{
constexpr int KEY_NEXT_SCENE = 'N';
// With the container's own entry at 1, updates run engine, input, settings, scene, FPS display;
// the FPS display also draws after the scene.
constexpr uint32_t ORDER_INPUT = 2;
constexpr uint32_t ORDER_SETTINGS = 5;
constexpr uint32_t ORDER_SCENE = 69;
constexpr uint32_t ORDER_FPS_DISPLAY = 500;
} // namespace

DerEngine::DerEngine() : DerEngine(CreateDemoScenes()) {}

DerEngine::DerEngine(std::vector<std::unique_ptr<DemoScene>> scenes) : m_scenes(std::move(scenes)) {}

DerEngine::~DerEngine()
{
    // Scenes go in play order; nothing is finalised here.
    for (auto& scene : m_scenes)
        scene.reset();
    // A vector may destroy its elements in any order, hence the loop above; only null pointers are
    // left here.
    m_scenes.clear();
}

void DerEngine::Update(const GameTime&)
{
    bool escape = Window::GetKey(GLFW_KEY_ESC) != GLFW_RELEASE;
    bool closed = Window::GetWindowParam(GLFW_OPENED) == 0;
    m_running = !(escape || closed);
    // The InputHelper updates after the engine: the engine sees a press one frame late.
    if (m_input.IsKeyPressed(KEY_NEXT_SCENE))
    {
        m_nextScene = true;
        LogInfo("[N]ext scene!");
    }
}

void DerEngine::SwitchScenesIfDue(GameTime& gameTime)
{
    DemoScene* current = m_scenes[m_sceneIndex].get();
    double duration = current->GetDuration();
    // A scene started at 10 s with a duration of 5 s stays at exactly 15 s and goes in the first
    // frame beyond it.
    if (!(gameTime.elapsed - m_sceneStartTime > duration) && !m_nextScene)
        return;

    m_nextScene = false;
    current->Stop(this, gameTime);
    RemoveComponent(current);
    ++m_sceneIndex;
    if (m_sceneIndex < m_scenes.size())
    {
        m_sceneStartTime = gameTime.elapsed;
        DemoScene* next = m_scenes[m_sceneIndex].get();
        AddComponent(next, ORDER_SCENE, ORDER_SCENE);
        next->Start(this, gameTime);
        // The old scene's Stop and Finalize count for neither scene.
        ExcludeSetUpFromTheClock(gameTime, gameTime.now);
    }
}

void DerEngine::ExcludeSetUpFromTheClock(GameTime& gameTime, double setUpBegan)
{
    const double setUpSeconds = Window::GetTime() - setUpBegan;
    // If set-up runs from clock 100 to 103, start moves on by 3, so a next frame at 103.02 has a
    // delta of 0.02 instead of 3.02.
    gameTime.start += setUpSeconds;
    LogInfo("Scene '%s' set up in %.2f s; its clock starts now", m_scenes[m_sceneIndex]->GetName(), setUpSeconds);
}

void DerEngine::Run()
{
    GlobalRegistry& registry = GlobalRegistry::GetInstance();

    FPSDisplay fpsDisplay;
    AddComponent(&fpsDisplay, ORDER_FPS_DISPLAY, ORDER_FPS_DISPLAY);

    m_input.AddKey(KEY_NEXT_SCENE);
    AddComponent(&m_input, ORDER_INPUT);
    registry.AddPointer(REGISTRY_KEY_INPUT, &m_input);

    SettingsComponent settings;
    AddComponent(&settings, ORDER_SETTINGS);

    Skybox skybox("skybox");
    registry.AddPointer(REGISTRY_KEY_SKYBOX, &skybox);

    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);

    GameTime gameTime;
    gameTime.start = Window::GetTime();

    m_sceneIndex = 0;
    m_sceneStartTime = gameTime.elapsed;
    if (!m_scenes.empty())
    {
        AddComponent(m_scenes[0].get(), ORDER_SCENE, ORDER_SCENE);
        m_scenes[0]->Start(this, gameTime);
        ExcludeSetUpFromTheClock(gameTime, gameTime.start);
    }
    glEnable(GL_FRAMEBUFFER_SRGB);

    while (m_running)
    {
        gameTime.now = Window::GetTime();
        gameTime.elapsed = gameTime.now - gameTime.start;
        gameTime.delta = gameTime.elapsed - gameTime.previousElapsed;
        gameTime.previousElapsed = gameTime.elapsed;

        // Switching happens before UpdateComponents walks the map, because RemoveComponent erases
        // entries that the walk could be standing on.
        if (m_sceneIndex < m_scenes.size())
            SwitchScenesIfDue(gameTime);

        // True after the last scene has been stopped, and on the first pass if there are no
        // scenes.
        if (m_sceneIndex >= m_scenes.size())
        {
            m_running = false;
            break;
        }
        UpdateComponents(gameTime);
        DrawComponents(gameTime);
        CheckGLError("DerEngine::Run() after rendering all game components");
        Window::SwapBuffers();
    }

    // Must run while fpsDisplay and settings are still alive: the maps hold plain pointers to
    // these locals, and Finalize is called through them.
    RemoveAllComponents();
    // The skybox and the input helper die with this frame loop: nothing may find them later.
    registry.RemovePointer(REGISTRY_KEY_SKYBOX);
    registry.RemovePointer(REGISTRY_KEY_INPUT);
}

} // namespace tav
