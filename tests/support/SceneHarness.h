#pragma once

#include "engine/DerEngine.h"
#include "engine/GameTime.h"
#include "engine/SettingsComponent.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ScenePicture.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tav
{

class DemoScene;
class Skybox;

/// Plays one scene on a simulated clock, as the frame loop would, for the scene tests: the
/// scene's Initialize and Start at a chosen elapsed time, Update of every component on fixed
/// steps up to a scene time, Draw when asked, and the window's picture read back. The clock and
/// the keys come from the harness (the window layer's time and key sources), so a checkpoint
/// gives the same frame on every run once the scene's random sources are seeded.
///
/// Use it in a GL test whose context was made by SceneHarness::EnsureContext (the window size
/// of the demo, 1280 x 720) after SceneHarness::LoadCatalogue.
class SceneHarness
{
public:
    static constexpr int WIDTH = 1280;
    static constexpr int HEIGHT = 720;

    /// The test executable's context at the demo's window size; false without a display.
    static bool EnsureContext();
    /// Loads the whole catalogue from build/data once per executable (and sets the registry's
    /// screen size and aspect to the demo's).
    static void LoadCatalogue();
    /// Empties the ResourceManager (for TearDownTestSuite).
    static void ReleaseCatalogue();

    /// The scene is not owned; startElapsed is the loop's elapsed time at the scene's Start.
    explicit SceneHarness(DemoScene& scene, double startElapsed = 5.0, double step = 1.0 / 30.0);
    /// Stops the scene if it was started and not stopped, and removes every component.
    ~SceneHarness();
    SceneHarness(const SceneHarness&) = delete;
    SceneHarness& operator=(const SceneHarness&) = delete;

    /// Adds the frame loop's input helper, settings and skybox, then the scene (Initialize) and
    /// Start in the same frame, at the start time.
    void Begin();
    /// Runs frames of one step (update only) until the scene time t; the last frame lands on t.
    void AdvanceTo(double sceneTime);
    /// One frame of the given length: Update of every component, and Draw when asked.
    void Frame(double delta, bool draw);
    /// Draws every drawable component at the current time (no update).
    void Draw();
    /// The frames before a checkpoint as the frame loop draws them: update only up to `frames`
    /// steps before the scene time, then `frames` frames of one step, each updated and drawn, the
    /// last one at the scene time (so that whatever is kept from frame to frame is used).
    void DrawFramesUpTo(double sceneTime, int frames);
    /// Stop and removal of the scene (Finalize), as the engine does on a switch.
    void End();

    /// Keys (2.7 codes) reported as held from now on; a press is a key that comes down.
    void SetKeysDown(std::set<int> keys) { m_keysDown = std::move(keys); }

    /// The window's picture after the last Draw: RGB, bottom row first.
    std::vector<uint8_t> ReadFrame() const;
    /// The same as a picture of the window's size.
    ScenePicture ReadPicture() const;
    /// Writes an RGB picture (bottom row first) of the window's size as PNG.
    static bool WritePng(const std::vector<uint8_t>& rgb, const std::string& path);
    /// Writes the picture to $TAV_SHOT_DIR/name.png when that variable is set.
    static void DumpIfAsked(const std::vector<uint8_t>& rgb, const std::string& name);

    const GameTime& Time() const { return m_time; }
    double SceneTime() const { return m_time.elapsed - m_startElapsed; }
    DerEngine& Engine() { return m_engine; }

private:
    DemoScene& m_scene;
    DerEngine m_engine;
    SettingsComponent m_settings;
    std::unique_ptr<Skybox> m_skybox;
    GameTime m_time;
    double m_startElapsed;
    double m_step;
    std::set<int> m_keysDown;
    bool m_begun = false;
    bool m_ended = false;
};

/// Base fixture of the scene tests: the demo-sized context and the catalogue once per test
/// suite, and the three effect switches on before each test.
class SceneTest : public GLTest
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
};

} // namespace tav
