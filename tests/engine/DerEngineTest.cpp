#include "assets/ResourceManager.h"
#include "demo/AssetCatalogue.h"
#include "demo/DemoScene.h"
#include "engine/DerEngine.h"
#include "engine/LogCapture.h"
#include "engine/Window.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

namespace tav
{

namespace
{
/// A scene that writes what happens to it, with the frame's elapsed time, into a journal.
class JournalScene : public DemoScene
{
public:
    JournalScene(std::string name, double duration, std::vector<std::string>& journal)
        : m_name(std::move(name)), m_duration(duration), m_journal(journal)
    {
    }
    void Initialize(DerEngine*) override { Note("init"); }
    void Finalize(DerEngine*) override { Note("fini"); }
    void Start(DerEngine*, const GameTime& t) override
    {
        m_startTime = t;
        Note("start", t.elapsed);
    }
    void Stop(DerEngine*, const GameTime& t) override { Note("stop", t.elapsed); }
    void Update(const GameTime& t) override
    {
        if (m_updates++ == 0)
            m_firstUpdate = t;
        Note("update", t.elapsed);
    }
    void Draw(const GameTime& t) override { Note("draw", t.elapsed); }
    double GetDuration() override { return m_duration; }
    const char* GetName() override { return m_name.c_str(); }

    GameTime m_startTime;
    GameTime m_firstUpdate;

private:
    void Note(const char* what, double at = -1.0)
    {
        std::ostringstream line;
        line << what << " " << m_name;
        if (at >= 0.0)
            line << " @" << at;
        m_journal.push_back(line.str());
    }

    std::string m_name;
    double m_duration;
    std::vector<std::string>& m_journal;
    int m_updates = 0;
};

/// Drives the frame loop: the clock steps by a fixed amount per read, keys follow a script
/// indexed by the number of clock reads (one read per frame after the first).
class ScriptedInput
{
public:
    ScriptedInput(double start, double step) : m_start(start), m_step(step)
    {
        Window::SetTimeSource([this] { return m_start + m_step * m_reads++; });
        Window::SetKeySource([this](int key) { return m_keysDown(m_reads - 1, key) ? 1 : 0; });
    }
    ~ScriptedInput()
    {
        Window::SetTimeSource(nullptr);
        Window::SetKeySource(nullptr);
    }
    /// frame is 1 for the first frame of the loop.
    std::function<bool(int frame, int key)> m_keysDown = [](int, int) { return false; };

private:
    double m_start;
    double m_step;
    int m_reads = 0;
};

std::vector<std::unique_ptr<DemoScene>> Scenes(std::initializer_list<JournalScene*> scenes)
{
    std::vector<std::unique_ptr<DemoScene>> list;
    for (JournalScene* s : scenes)
        list.emplace_back(s);
    return list;
}

std::vector<std::string> Slice(const std::vector<std::string>& journal, const std::string& from)
{
    auto it = std::find(journal.begin(), journal.end(), from);
    return std::vector<std::string>(it, journal.end());
}
} // namespace

/// The frame loop's own components (frame-rate display, skybox) need the catalogue's assets.
class DerEngineTest : public GLTest
{
protected:
    static void SetUpTestSuite()
    {
        if (!EnsureGLContext())
            return;
        std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(DataDir());
        LoadAssets();
        std::filesystem::current_path(previous);
    }
    static void TearDownTestSuite()
    {
        ResourceManager::GetInstance().ClearAll();
    }
};

TEST_F(DerEngineTest, ScenesSwitchWhenTheirDurationIsExceeded)
{
    std::vector<std::string> journal;
    ScriptedInput input(10.0, 0.25); // frames at elapsed 0.25, 0.5, 0.75, ...
    DerEngine engine(Scenes({new JournalScene("A", 0.5, journal), new JournalScene("B", 0.5, journal)}));
    LogCapture log;
    engine.Run();

    // Exactly the duration still plays A; the next frame stops it and starts B in that frame.
    EXPECT_EQ(journal, (std::vector<std::string>{
                           "init A", "start A @0", "update A @0.25", "draw A @0.25", "update A @0.5", "draw A @0.5",
                           "stop A @0.75", "fini A", "init B", "start B @0.75", "update B @0.75", "draw B @0.75",
                           "update B @1", "draw B @1", "update B @1.25", "draw B @1.25",
                           // B stopped at 1.5; no scene left: no update, no draw, loop over.
                           "stop B @1.5", "fini B"}));
    ASSERT_GE(log.Lines().size(), 4u);
    EXPECT_EQ(log.Lines()[0], "INFO:    Initializing GameComponent 'FPSDisplay'");
    EXPECT_EQ(log.Lines()[1], "INFO:    Initializing GameComponent 'InputHelper'");
    EXPECT_EQ(log.Lines()[2], "INFO:    Initializing GameComponent 'SettingsComponent'");
    EXPECT_EQ(log.Lines()[3], "INFO:    Initializing GameComponent 'A'");
    EXPECT_FALSE(log.Contains("GL-Error"));
    EXPECT_EQ(log.Count(LOG_ERROR), 0u) << log.Text();
    EXPECT_EQ(log.Count(LOG_WARNING), 0u) << log.Text();
}

TEST_F(DerEngineTest, NextSceneKeyIsSeenByTheEngineOneFrameLate)
{
    std::vector<std::string> journal;
    ScriptedInput input(0.0, 1.0);
    // N goes down in frame 2 only: the InputHelper sees the press in frame 2, the engine
    // (updated before it) in frame 3, and the switch happens at the top of frame 4.
    input.m_keysDown = [](int frame, int key) { return key == 'N' && frame == 2; };
    DerEngine engine(Scenes({new JournalScene("A", 100.0, journal), new JournalScene("B", 100.0, journal)}));
    LogCapture log;
    input.m_keysDown = [](int frame, int key) {
        return (key == 'N' && frame == 2) || (key == GLFW_KEY_ESC && frame == 5);
    };
    engine.Run();

    EXPECT_EQ(Slice(journal, "update A @3"),
              (std::vector<std::string>{"update A @3", "draw A @3", "stop A @4", "fini A", "init B", "start B @4",
                                        "update B @4", "draw B @4", "update B @5", "draw B @5", "fini B"}));
    EXPECT_EQ(std::count(log.Lines().begin(), log.Lines().end(), "INFO:    [N]ext scene!"), 1);
}

TEST_F(DerEngineTest, EscapeFinalisesTheSceneWithoutStop)
{
    std::vector<std::string> journal;
    ScriptedInput input(0.0, 0.5);
    input.m_keysDown = [](int frame, int key) { return key == GLFW_KEY_ESC && frame == 2; };
    DerEngine engine(Scenes({new JournalScene("A", 100.0, journal), new JournalScene("B", 100.0, journal)}));
    LogCapture log;
    engine.Run();

    // The frame in which Escape is seen is still updated and drawn.
    EXPECT_EQ(journal, (std::vector<std::string>{"init A", "start A @0", "update A @0.5", "draw A @0.5",
                                                 "update A @1", "draw A @1", "fini A"}));
    std::vector<std::string> finalising;
    for (const std::string& line : log.Lines())
        if (line.find("Finalizing") != std::string::npos)
            finalising.push_back(line);
    EXPECT_EQ(finalising, (std::vector<std::string>{
                              "INFO:    Finalizing GameComponent 'EngineGameComponent'",
                              "INFO:    Finalizing GameComponent 'InputHelper'",
                              "INFO:    Finalizing GameComponent 'SettingsComponent'",
                              "INFO:    Finalizing GameComponent 'A'",
                              "INFO:    Finalizing GameComponent 'FPSDisplay'",
                          }));
}

TEST_F(DerEngineTest, GameTimeOnTheFirstFrames)
{
    std::vector<std::string> journal;
    ScriptedInput input(50.0, 0.125);
    input.m_keysDown = [](int frame, int key) { return key == GLFW_KEY_ESC && frame == 3; };
    auto* scene = new JournalScene("A", 100.0, journal);
    DerEngine engine(Scenes({scene}));
    engine.Run();

    EXPECT_EQ(scene->m_startTime.start, 50.0);
    EXPECT_EQ(scene->m_startTime.now, 0.0);
    EXPECT_EQ(scene->m_startTime.elapsed, 0.0);
    EXPECT_EQ(scene->m_startTime.previousElapsed, 0.0);
    EXPECT_EQ(scene->m_startTime.delta, 0.0);

    // The first frame's delta is its elapsed; previousElapsed already equals elapsed.
    EXPECT_EQ(scene->m_firstUpdate.now, 50.125);
    EXPECT_EQ(scene->m_firstUpdate.elapsed, 0.125);
    EXPECT_EQ(scene->m_firstUpdate.delta, 0.125);
    EXPECT_EQ(scene->m_firstUpdate.previousElapsed, 0.125);
}

TEST_F(DerEngineTest, NoScenesEndTheLoopAtOnce)
{
    ScriptedInput input(0.0, 1.0);
    DerEngine engine{std::vector<std::unique_ptr<DemoScene>>()};
    LogCapture log;
    engine.Run();
    EXPECT_FALSE(engine.IsRunning());
    EXPECT_EQ(log.Count(LOG_ERROR), 0u);
}

} // namespace tav
