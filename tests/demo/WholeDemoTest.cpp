// The real program played from build/data under Xvfb: the whole demo to its end, and a run in
// which N skips every scene and Escape ends one in its middle.
#include "tests/support/TestPaths.h"
#include "tests/support/TestTime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace tav
{
namespace
{

using Clock = std::chrono::steady_clock;

struct Scene
{
    const char* name;
    double duration;
};

const std::vector<Scene> SCENES = {{"HelloWorldScene", 70.0},
                                   {"HelloDoorScene", 42.0},
                                   {"HelloImpossibROOMScene", 44.0},
                                   {"HelloTavScene", 78.0},
                                   {"HelloCreditsScene", 70.0}};

/// One line of the program's output with the time it was read.
struct Line
{
    std::string text;
    double at; // seconds since the program was started
};

/// A finished run: every line, and the exit status (-1 when it did not exit normally).
struct ProgramRun
{
    std::vector<Line> lines;
    int status = -1;

    /// The index of the first line at or after from that contains text; lines.size() if none.
    size_t Find(const std::string& text, size_t from = 0) const
    {
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].text.find(text) != std::string::npos)
                return i;
        return lines.size();
    }
    size_t Count(const std::string& text, size_t from = 0) const
    {
        size_t n = 0;
        for (size_t i = from; i < lines.size(); ++i)
            n += lines[i].text.find(text) != std::string::npos;
        return n;
    }
};

std::string Initializing(const std::string& name)
{
    return "Initializing GameComponent '" + name + "'";
}

std::string Finalizing(const std::string& name)
{
    return "Finalizing GameComponent '" + name + "'";
}

/// The start of the line logged when a scene is set up and its clock starts.
std::string ClockStarts(const std::string& name)
{
    return "Scene '" + name + "' set up in ";
}

/// Plays the program on the display, handing every line to onLine as it is read; the program
/// is killed after limit seconds.
ProgramRun Play(const std::string& display, int limit, const std::function<void(const Line&)>& onLine)
{
    const std::string command = "cd '" + DataDir() + "' && DISPLAY=" + display + " exec timeout " +
                                std::to_string(limit) + " '" + BinaryDir() + "/morvane' 2>&1";
    ProgramRun run;
    const Clock::time_point start = Clock::now();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[1024];
    std::string pending;
    while (fgets(buffer, sizeof(buffer), pipe))
    {
        pending += buffer;
        if (pending.empty() || pending.back() != '\n')
            continue;
        pending.pop_back();
        Line line{pending, std::chrono::duration<double>(Clock::now() - start).count()};
        pending.clear();
        run.lines.push_back(line);
        onLine(run.lines.back());
    }
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

/// Colours in a screenshot and its mean level (0..255); -1 when there is no picture.
std::pair<int, double> ShotStatistics(const std::string& png)
{
    if (!std::filesystem::exists(png))
        return {-1, -1.0};
    int colours = -1;
    double mean = -1.0;
    if (FILE* p = popen(("convert '" + png + "' -format '%k %[fx:mean*255]' info: 2>/dev/null").c_str(), "r"))
    {
        if (fscanf(p, "%d %lf", &colours, &mean) != 2)
            colours = -1;
        pclose(p);
    }
    return {colours, mean};
}

void Screenshot(const std::string& display, const std::string& png)
{
    (void)std::system(("DISPLAY=" + display + " import -window root '" + png + "' 2>/dev/null").c_str());
}

/// The component lines of one scene switch, in the order the engine writes them: the old scene,
/// its free-fly camera, its editor and the editor's two views go; the new scene and its own come.
std::vector<std::string> SwitchLines(const std::string& from, const std::string& to)
{
    return {Finalizing(from),
            Finalizing("QuakeCamera"),
            Finalizing("EditorComponent"),
            Finalizing("DebugTextureComponent"),
            Finalizing("DebugTextureComponent"),
            Initializing(to),
            Initializing("QuakeCamera"),
            Initializing("EditorComponent"),
            Initializing("DebugTextureComponent"),
            Initializing("DebugTextureComponent")};
}

/// The component lines from the line at index on, as many as expected.
std::vector<std::string> ComponentLinesFrom(const ProgramRun& run, size_t index, size_t count)
{
    std::vector<std::string> found;
    for (size_t i = index; i < run.lines.size() && found.size() < count; ++i)
    {
        const std::string& text = run.lines[i].text;
        const size_t at = text.find(" GameComponent '");
        if (at == std::string::npos)
            continue;
        const size_t begin = text.find_first_not_of(' ', text.find(':') + 1);
        found.push_back(text.substr(begin));
    }
    return found;
}

void ExpectNoErrors(const ProgramRun& run)
{
    const size_t firstScene = run.Find(Initializing(SCENES[0].name));
    for (size_t i = 0; i < run.lines.size(); ++i)
    {
        const std::string& text = run.lines[i].text;
        EXPECT_EQ(text.rfind("ERROR", 0), std::string::npos) << "line " << i + 1 << ": " << text;
        EXPECT_EQ(text.find("GL-Error"), std::string::npos) << "line " << i + 1 << ": " << text;
        if (i > firstScene)
        {
            EXPECT_EQ(text.rfind("WARNING", 0), std::string::npos) << "line " << i + 1 << ": " << text;
        }
    }
}

/// A free display number, its Xvfb server started; stopped by the destructor.
class PrivateDisplay
{
public:
    PrivateDisplay()
    {
        for (int n = 620; n < 700 && m_name.empty(); ++n)
        {
            if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
                std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
                continue;
            const std::string pidFile = MakeTempDir("xvfb") + "/pid";
            (void)std::system(("Xvfb :" + std::to_string(n) +
                               " -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 & echo $! > '" + pidFile + "'")
                                  .c_str());
            for (int i = 0; i < 50 && !std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::ifstream(pidFile) >> m_pid;
            if (m_pid > 0 && std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
                m_name = ":" + std::to_string(n);
        }
    }
    ~PrivateDisplay()
    {
        if (m_pid > 0)
            (void)std::system(("kill " + std::to_string(m_pid) + " 2>/dev/null").c_str());
    }
    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
    int m_pid = 0;
};

bool HaveTool(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(WholeDemoTest, PlaysEveryScenePastItsDurationInOrderThenEnds)
{
    const char* display = std::getenv("DISPLAY");
    if (!display)
        GTEST_SKIP() << "no display";
    const std::string shots = MakeTempDir("whole-demo");
    std::vector<std::thread> cameras;
    const ProgramRun run =
        Play(display, ScaledSeconds(1200),
             [&](const Line& line)
             {
                 // A screenshot in the middle of each scene, timed from its clock's start: a first
                 // run's set-up on a loaded machine can take half a scene's length.
                 for (const Scene& scene : SCENES)
                     if (line.text.find(ClockStarts(scene.name)) != std::string::npos)
                         cameras.emplace_back(
                             [&shots, display, scene]
                             {
                                 std::this_thread::sleep_for(std::chrono::duration<double>(scene.duration / 2.0));
                                 Screenshot(display, shots + "/" + scene.name + ".png");
                             });
             });
    for (std::thread& camera : cameras)
        camera.join();

    EXPECT_EQ(run.status, 0);
    ExpectNoErrors(run);

    // Each scene is shown for its whole duration from its first frame: from the line that says
    // its set-up is done and its clock starts (its first frame, at scene time 0, follows at once)
    // to its Finalizing line, the frame after its time is up. A clock that ran while the scene
    // was set up would end it early by the set-up's seconds. The lines are timed as they are
    // read, so the bounds are parts of the scene's own length, not seconds of this machine: the
    // Finalizing line comes a frame after the time is up; on a loaded machine drawing with
    // llvmpipe (load 30 on 8 cores) a frame can take several seconds, still well within a
    // quarter of the shortest scene.
    constexpr double EARLY_PART = 0.02;
    constexpr double LATE_PART = 0.25;
    // No key ended a scene: their times did.
    EXPECT_EQ(run.Count("[N]ext scene!"), 0u);
    size_t at = 0;
    for (size_t i = 0; i < SCENES.size(); ++i)
    {
        const size_t begin = run.Find(Initializing(SCENES[i].name), at);
        const size_t clockStarts = run.Find(ClockStarts(SCENES[i].name), begin);
        const size_t end = run.Find(Finalizing(SCENES[i].name), clockStarts);
        ASSERT_LT(end, run.lines.size()) << SCENES[i].name << " did not start and end in order";
        const double played = run.lines[end].at - run.lines[clockStarts].at;
        EXPECT_GT(played, SCENES[i].duration * (1.0 - EARLY_PART)) << SCENES[i].name;
        EXPECT_LT(played, SCENES[i].duration * (1.0 + LATE_PART)) << SCENES[i].name;
        if (i + 1 < SCENES.size())
        {
            // The next scene starts in the same frame: its lines follow the old scene's at once.
            const std::vector<std::string> expected = SwitchLines(SCENES[i].name, SCENES[i + 1].name);
            EXPECT_EQ(ComponentLinesFrom(run, end, expected.size()), expected);
        }
        at = end;
    }
    // Nothing plays after the last scene; the loop's own components go at shutdown.
    EXPECT_EQ(run.Count("Initializing GameComponent 'Hello", at), 0u);

    // No screenshot is blank: the middle of every scene shows its set.
    for (const Scene& scene : SCENES)
    {
        const auto [colours, mean] = ShotStatistics(shots + "/" + scene.name + ".png");
        EXPECT_GT(colours, 50) << scene.name;
        EXPECT_GT(mean, 3.0) << scene.name;
    }
}

TEST(WholeDemoTest, NextSceneKeySkipsAtOnceAndEscapeEndsInTheMiddle)
{
    if (!HaveTool("xdotool") || !HaveTool("Xvfb"))
        GTEST_SKIP() << "needs xdotool and Xvfb";
    PrivateDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "could not start Xvfb";
    const std::string xdotool = "DISPLAY=" + display.Name() + " xdotool ";

    // Three seconds into each of the first three scenes N is pressed; in the fourth, Escape is
    // held until the program has ended.
    constexpr double PLAY = 3.0;
    std::vector<std::thread> presses;
    std::vector<double> sent(SCENES.size(), -1.0);
    std::atomic<int> seen{0};
    std::atomic<bool> ended{false};
    const Clock::time_point start = Clock::now();
    auto now = [start] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    const ProgramRun run = Play(display.Name(), ScaledSeconds(600),
                                [&](const Line& line)
                                {
                                    if (line.text.find("[N]ext scene!") != std::string::npos)
                                        ++seen;
                                    for (size_t i = 0; i < 4; ++i)
                                        if (line.text.find(Initializing(SCENES[i].name)) != std::string::npos)
                                            presses.emplace_back(
                                                [&, i]
                                                {
                                                    std::this_thread::sleep_for(std::chrono::duration<double>(PLAY));
                                                    sent[i] = now();
                                                    if (i == 3)
                                                    {
                                                        (void)std::system((xdotool + "keydown Escape").c_str());
                                                        return;
                                                    }
                                                    // The engine reads the key state once a frame: N is held until the
                                                    // engine has logged it, however long its frames take. A press
                                                    // counts only after a frame saw the key up; one that came while
                                                    // the scene was still being set up (a long frame, on a first run)
                                                    // may have followed the last press with no frame between, so the
                                                    // key is let go for a while and pressed again until it is seen.
                                                    const int before = seen;
                                                    for (int hold = 1; seen == before && !ended; hold *= 2)
                                                    {
                                                        (void)std::system((xdotool + "keydown n").c_str());
                                                        for (int waited = 0; waited < 20 * hold && seen == before && !ended;
                                                             ++waited)
                                                            std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                                        (void)std::system((xdotool + "keyup n").c_str());
                                                        if (seen == before && !ended)
                                                            std::this_thread::sleep_for(std::chrono::milliseconds(500 * hold));
                                                    }
                                                });
                                });
    ended = true;
    for (std::thread& press : presses)
        press.join();
    (void)std::system((xdotool + "keyup Escape").c_str());

    EXPECT_EQ(run.status, 0);
    ExpectNoErrors(run);
    EXPECT_EQ(run.Count("[N]ext scene!"), 3u);
    size_t at = 0;
    for (size_t i = 0; i < 3; ++i)
    {
        const size_t end = run.Find(Finalizing(SCENES[i].name), at);
        ASSERT_LT(end, run.lines.size()) << SCENES[i].name;
        // The key ends the scene at once: the engine logs it in one frame's update and switches
        // at the start of the next, with nothing logged between; the scene played far less than
        // its length (the key came three seconds in), whatever a frame takes here.
        EXPECT_GT(run.lines[end].at, sent[i]) << SCENES[i].name;
        ASSERT_GT(end, 0u);
        EXPECT_NE(run.lines[end - 1].text.find("[N]ext scene!"), std::string::npos)
            << SCENES[i].name << ": before its Finalizing line: " << run.lines[end - 1].text;
        // Timed from the scene's clock, not from its Initializing line: a first run's set-up on a
        // loaded machine can take most of a scene's length, and it is not part of the scene.
        const size_t begin = run.Find(Initializing(SCENES[i].name), at);
        const size_t clockStarts = run.Find(ClockStarts(SCENES[i].name), begin);
        ASSERT_LT(clockStarts, end) << SCENES[i].name;
        EXPECT_LT(run.lines[end].at - run.lines[clockStarts].at, SCENES[i].duration * 0.75) << SCENES[i].name;
        const std::vector<std::string> expected = SwitchLines(SCENES[i].name, SCENES[i + 1].name);
        EXPECT_EQ(ComponentLinesFrom(run, end, expected.size()), expected);
        at = end;
    }
    // Escape in the fourth scene: it is finalised with the rest, and the credits never start.
    EXPECT_LT(run.Find(Finalizing(SCENES[3].name), at), run.lines.size());
    EXPECT_EQ(run.Find(Initializing(SCENES[4].name)), run.lines.size());
}

} // namespace
} // namespace tav
