#include "assets/ResourceManager.h"
#include "demo/AssetCatalogue.h"
#include "demo/DemoScene.h"
#include "engine/DerEngine.h"
#include "engine/LogCapture.h"
#include "engine/Window.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ScriptedInput.h"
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
        ScriptedInput::SetUpEnds();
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

namespace
{
/// A clock that moves only when told: each frame's drawing and each scene's set-up advance it.
struct TestClock
{
    TestClock()
    {
        Window::SetTimeSource([this] { return seconds; });
        Window::SetKeySource([this](int key) { return key == GLFW_KEY_ESC && escape ? 1 : 0; });
    }
    ~TestClock()
    {
        Window::SetTimeSource(nullptr);
        Window::SetKeySource(nullptr);
    }
    double seconds = 100.0;
    bool escape = false;
};

/// A scene whose Initialize and Start take long on the clock, whose frames each take one step,
/// and which keeps the time of every frame it is updated in.
class SlowSetUpScene : public DemoScene
{
public:
    SlowSetUpScene(const char* name, TestClock& clock, double setUpSeconds, double duration)
        : m_name(name), m_clock(clock), m_setUpSeconds(setUpSeconds), m_duration(duration)
    {
    }
    void Initialize(DerEngine*) override { m_clock.seconds += m_setUpSeconds / 2.0; }
    void Finalize(DerEngine*) override {}
    void Start(DerEngine*, const GameTime& t) override
    {
        m_startElapsed = t.elapsed;
        m_clock.seconds += m_setUpSeconds / 2.0;
    }
    void Stop(DerEngine*, const GameTime&) override {}
    void Update(const GameTime& t) override { m_frames.push_back(t); }
    void Draw(const GameTime&) override
    {
        m_clock.seconds += FRAME_SECONDS;
        // The last scene is left with Escape once it has played its length and a little more.
        if (m_frames.back().elapsed - m_startElapsed > m_duration + 2.0 * FRAME_SECONDS)
            m_clock.escape = true;
    }
    double GetDuration() override { return m_duration; }
    const char* GetName() override { return m_name; }

    std::vector<double> SceneTimes() const
    {
        std::vector<double> times;
        for (const GameTime& t : m_frames)
            times.push_back(t.elapsed - m_startElapsed);
        return times;
    }
    std::vector<double> Deltas() const
    {
        std::vector<double> deltas;
        for (const GameTime& t : m_frames)
            deltas.push_back(t.delta);
        return deltas;
    }

    static constexpr double FRAME_SECONDS = 0.125;

private:
    const char* m_name;
    TestClock& m_clock;
    double m_setUpSeconds;
    double m_duration;
    double m_startElapsed = -1.0;
    std::vector<GameTime> m_frames;
};
} // namespace

TEST_F(DerEngineTest, SetUpIsNoScenesTime)
{
    TestClock clock;
    // Set-ups of seconds, frames of an eighth of a second, scenes of one second.
    auto* a = new SlowSetUpScene("A", clock, 7.0, 1.0);
    auto* b = new SlowSetUpScene("B", clock, 5.0, 1.0);
    std::vector<std::unique_ptr<DemoScene>> scenes;
    scenes.emplace_back(a);
    scenes.emplace_back(b);
    DerEngine engine(std::move(scenes));
    LogCapture log;
    engine.Run();

    // Each scene is shown from scene time 0, frame after frame, until its length is over: the
    // first scene's set-up before the loop and the second's in the switch frame are left out.
    const std::vector<double> wholeSecond{0.0, 0.125, 0.25, 0.375, 0.5, 0.625, 0.75, 0.875, 1.0};
    EXPECT_EQ(a->SceneTimes(), wholeSecond);
    EXPECT_EQ(b->SceneTimes(), wholeSecond);
    // No frame after a set-up has a jump: every delta is one frame's (the first frame's, 0 here,
    // is the clock's move between the set-up's end and the loop's first read).
    EXPECT_EQ(a->Deltas().front(), 0.0);
    for (size_t i = 1; i < a->Deltas().size(); ++i)
        EXPECT_EQ(a->Deltas()[i], SlowSetUpScene::FRAME_SECONDS) << "A, frame " << i;
    for (size_t i = 0; i < b->Deltas().size(); ++i)
        EXPECT_EQ(b->Deltas()[i], SlowSetUpScene::FRAME_SECONDS) << "B, frame " << i;
    // The switch frame: B's first frame at the time A stopped, past A's length by one frame.
    EXPECT_EQ(engine.GetSceneStartTime(), 1.125);
    EXPECT_TRUE(log.Contains("INFO:    Scene 'A' set up in 7.00 s; its clock starts now")) << log.Text();
    EXPECT_TRUE(log.Contains("INFO:    Scene 'B' set up in 5.00 s; its clock starts now")) << log.Text();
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
