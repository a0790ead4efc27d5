/*
 * Runs a real engine over scenes that journal their own life cycle, with ScriptedInput supplying
 * the keys and a clock that ticks one second a frame. InitializeScene keeps the engine,
 * StartScript looks into its maps while the scene is live, and Update records the camera and the
 * flash. After Run returns, the tests read those records and the shared journal through raw
 * pointers, which stay good as long as the engine that owns the scenes. Input and log capture have
 * to be in place before Run.
 */
#include "demo/SceneBase.h"
#include "effects/EditorComponent.h"
#include "engine/DerEngine.h"
#include "engine/FourCC.h"
#include "engine/GlobalRegistry.h"
#include "engine/LogCapture.h"
#include "engine/Window.h"
#include "scene/QuakeCamera.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/ScriptedInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace tav
{

namespace
{
/// A scene on the common scheme that writes what happens to it into a journal.
class JournalScene : public SceneBase
{
public:
    // The journal is held by reference and shared by the scenes of a test, so it must outlive
    // them; the tests declare it before the engine.
    JournalScene(std::string name, std::vector<std::string>& journal)
        : SceneBase(10, SmokeSettings(), SmokeSettings()), m_name(std::move(name)), m_journal(journal)
    {
        m_fetchesSkybox = false;
    }

    const char* GetName() override { return m_name.c_str(); }
    double GetDuration() override { return 100.0; }
    void Draw(const GameTime&) override {}

    // SetUpEnds comes last, after whatever the base does in its own Start.
    void Start(DerEngine* engine, const GameTime& gameTime) override
    {
        SceneBase::Start(engine, gameTime);
        ScriptedInput::SetUpEnds();
    }

    // The base stops first, so the smoke's vertex array is read afterwards and a zero there gives
    // "smoke gone".
    void Stop(DerEngine* engine, const GameTime& gameTime) override
    {
        SceneBase::Stop(engine, gameTime);
        Note("stop", gameTime.elapsed);
        Note(GetSmoke1().GetVertexArray() == 0 ? "smoke gone" : "smoke left");
    }

    // The base updates first, so both lists take the state that this frame's keys and timer have
    // led to. One call adds one entry to each list.
    void Update(const GameTime& gameTime) override
    {
        SceneBase::Update(gameTime);
        m_activeCameras.push_back(m_activeCamera == &m_demoCamera ? "demo" : "quake");
        m_flashLit.push_back(IsFlashLit(gameTime));
    }

    void SetFlashTimerFrom(double t) { m_flashTimerFrom = t; }
    using SceneBase::CreateModel;

    std::vector<std::string> m_activeCameras;
    std::vector<bool> m_flashLit;
    // Copied in StartScript and later compared with null, no more: the scene has let go of the
    // camera by the end of Run, so the pointer must not be followed then.
    QuakeCamera* m_quakeSeen = nullptr;
    bool m_camRegistered = false;
    bool m_editorAdded = false;
    DerEngine* m_engine = nullptr;

protected:
    void InitializeScene(DerEngine* engine) override
    {
        m_engine = engine;
        Note("init");
    }
    std::vector<std::pair<GameObject*, std::string>> EditableObjects() override
    {
        return {{&m_demoCamera, "Demo Cam"}, {m_quakeCamera.get(), "Quake Cam"}, {&m_focusObject, "Focus GameObject"}};
    }
    void FinalizeScene(DerEngine*) override { Note("fini"); }
    // Looks around while the scene is live and keeps the findings in members, because the registry
    // entry and the components are gone once Run returns.
    void StartScript(DerEngine*, const GameTime& gameTime) override
    {
        Note("start", gameTime.elapsed);
        Note(GetSmoke1().GetVertexArray() != 0 ? "smoke made" : "smoke missing");
        m_quakeSeen = m_quakeCamera.get();
        m_camRegistered = GlobalRegistry::GetInstance().GetGameObject(REGISTRY_KEY_CAMERA) == m_quakeCamera.get();
        // Finds are or-ed over the whole map, so other components at the same order do no harm.
        // The editor has to be in both maps, at order 10 for updates and 100 for drawing.
        bool quakeAt50 = false, editorAt10 = false, editorDrawn = false;
        for (const auto& [order, component] : m_engine->UpdateMap())
        {
            quakeAt50 |= order == 50 && component == static_cast<GameComponent*>(m_quakeCamera.get());
            editorAt10 |= order == 10 && component == m_editor.get();
        }
        for (const auto& [order, component] : m_engine->DrawMap())
            editorDrawn |= order == 100 && component == m_editor.get();
        m_editorAdded = quakeAt50 && editorAt10 && editorDrawn;
    }

private:
    // A negative time means none is written. Zero is a real time, hence "start A @0" but "fini A".
    // The stream prints 4.0 as 4, so expected lines have no decimals.
    void Note(const char* what, double at = -1.0)
    {
        std::ostringstream line;
        line << what << " " << m_name;
        if (at >= 0.0)
            line << " @" << at;
        m_journal.push_back(line.str());
    }

    std::string m_name;
    std::vector<std::string>& m_journal;
};


// Takes ownership of scenes made with new. The elements of an initializer_list are const and a
// unique_ptr could not be moved out of one, so raw pointers come in.
std::vector<std::unique_ptr<DemoScene>> Scenes(std::initializer_list<JournalScene*> scenes)
{
    std::vector<std::unique_ptr<DemoScene>> list;
    for (JournalScene* s : scenes)
        list.emplace_back(s);
    return list;
}

// When first does not occur the result is empty, so a comparison fails without reading past the
// end.
std::vector<std::string> From(const std::vector<std::string>& journal, const std::string& first)
{
    auto it = std::find(journal.begin(), journal.end(), first);
    return std::vector<std::string>(it, journal.end());
}
} // namespace

class SceneEngineTest : public GLTest
{
};

TEST_F(SceneEngineTest, NextSceneKeyStopsAndFinalisesBeforeTheNextSceneStartsInTheSameFrame)
{
    std::vector<std::string> journal;
    // N down in frame 2: the engine sees it in frame 3 and switches at the top of frame 4.
    ScriptedInput input(0.0, 1.0, [](int frame, int key)
                        { return (key == 'N' && frame == 2) || (key == GLFW_KEY_ESC && frame == 5); });
    auto* a = new JournalScene("A", journal);
    auto* b = new JournalScene("B", journal);
    DerEngine engine(Scenes({a, b}));
    LogCapture log;
    engine.Run();

    // Stop and start carry the same 4 s, so the switch costs no extra frame. B is ended by Escape
    // and therefore has no stop line.
    EXPECT_EQ(From(journal, "stop A @4"), (std::vector<std::string>{"stop A @4", "smoke gone A", "fini A", "init B",
                                                                    "start B @4", "smoke made B", "fini B"}));
    EXPECT_EQ(journal.front(), "init A");
    EXPECT_TRUE(a->m_camRegistered);
    EXPECT_TRUE(b->m_camRegistered);
    EXPECT_TRUE(a->m_editorAdded);
    EXPECT_NE(a->m_quakeSeen, nullptr);
    // Finalize erased cam and took the free-fly camera and the editor out of the engine.
    EXPECT_EQ(GlobalRegistry::GetInstance().GetGameObject(REGISTRY_KEY_CAMERA), nullptr);
    EXPECT_EQ(a->GetQuakeCamera(), nullptr);
    EXPECT_EQ(a->GetEditor(), nullptr);
    EXPECT_TRUE(log.Contains("INFO:    Initializing GameComponent 'QuakeCamera'"));
    EXPECT_TRUE(log.Contains("INFO:    Finalizing GameComponent 'EditorComponent'"));
}

TEST_F(SceneEngineTest, EscapeFinalisesWithoutStop)
{
    std::vector<std::string> journal;
    ScriptedInput input(0.0, 1.0, [](int frame, int key) { return key == GLFW_KEY_ESC && frame == 2; });
    DerEngine engine(Scenes({new JournalScene("A", journal)}));
    engine.Run();
    // The whole journal is compared, so a stop line anywhere in it would fail the test.
    EXPECT_EQ(journal, (std::vector<std::string>{"init A", "start A @0", "smoke made A", "fini A"}));
}

TEST_F(SceneEngineTest, EnterSwapsTheCamerasAndTheFlashStartsAtOnce)
{
    std::vector<std::string> journal;
    ScriptedInput input(0.0, 1.0, [](int frame, int key)
                        { return (key == 294 && (frame == 2 || frame == 4)) || (key == GLFW_KEY_ESC && frame == 5); });
    auto* a = new JournalScene("A", journal);
    DerEngine engine(Scenes({a}));
    engine.Run();

    // Frame n is updated at n seconds. Key 294 swaps the camera in the frame it goes down, 2 and
    // 4; being up in frame 3 makes the second press a new one.
    EXPECT_EQ(a->m_activeCameras, (std::vector<std::string>{"demo", "quake", "quake", "demo", "demo"}));
    // The timer starts at -5 s: the first update restarts it, so the flash is lit in the first
    // frame, and again once more than 2 s have passed (frame 4 at elapsed 4 s is not yet).
    EXPECT_EQ(a->m_flashLit, (std::vector<bool>{true, false, false, true, false}));
}

TEST_F(SceneEngineTest, FlashTimerWaitsForItsSceneTime)
{
    std::vector<std::string> journal;
    ScriptedInput input(0.0, 1.0, [](int frame, int key) { return key == GLFW_KEY_ESC && frame == 7; });
    auto* a = new JournalScene("A", journal);
    a->SetFlashTimerFrom(2.5);
    DerEngine engine(Scenes({a}));
    engine.Run();
    // Restarts at t = 3 and, strictly more than 2 s later, at t = 6.
    EXPECT_EQ(a->m_flashLit, (std::vector<bool>{false, false, true, false, false, true, false}));
}

TEST_F(SceneEngineTest, AMissingModelIsSaidOnceWithTheScenesName)
{
    std::vector<std::string> journal;
    // No engine is needed here: CreateModel is called on a scene that was never started.
    JournalScene scene("A", journal);
    LogCapture log;
    EXPECT_EQ(scene.CreateModel("no such model"), nullptr);
    // The other overload with the same name adds no second warning, so both share the record of
    // names already reported.
    EXPECT_EQ(scene.CreateModel("no such model", glm::vec3(1.0f), glm::mat4(1.0f)), nullptr);
    EXPECT_EQ(scene.CreateModel("nor this one"), nullptr);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"WARNING: A: model \"no such model\" is missing; the scene goes on without it",
                                        "WARNING: A: model \"nor this one\" is missing; the scene goes on without it"}))
        << log.Text();
}

} // namespace tav
