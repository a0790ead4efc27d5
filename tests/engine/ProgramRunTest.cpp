#include "tests/support/TestPaths.h"
#include "tests/support/TestTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace tav
{

namespace
{
struct RunResult
{
    int status = -1;
    std::string output;
};

/// Runs build/morvane from build/data with a shell prefix (environment changes) and arguments.
/// The demo plays for minutes: a run is stopped after `seconds` (status 124 then), or, when
/// stopAfter is given, `settle` seconds after a line containing it was read (status 143 then).
RunResult RunProgram(const std::string& prefix, const std::string& args, int seconds, const std::string& stopAfter = "",
                     int settle = 0)
{
    // The shell's first line is its pid, which exec hands to timeout: the process to stop.
    std::string command = "cd '" + DataDir() + "' && echo $$ && exec " + prefix + " timeout " +
                          std::to_string(seconds) + " '" + BinaryDir() + "/morvane' " + args + " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    long pid = 0;
    if (fgets(buffer, sizeof(buffer), pipe))
        pid = std::atol(buffer);
    std::thread stopper;
    while (fgets(buffer, sizeof(buffer), pipe))
    {
        result.output += buffer;
        if (!stopAfter.empty() && !stopper.joinable() && pid > 0 &&
            std::string(buffer).find(stopAfter) != std::string::npos)
            stopper = std::thread(
                [pid, settle]
                {
                    std::this_thread::sleep_for(std::chrono::seconds(settle));
                    kill(static_cast<pid_t>(pid), SIGTERM);
                });
    }
    int status = pclose(pipe);
    if (stopper.joinable())
        stopper.join();
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    return result;
}

bool HasLine(const std::string& output, const std::string& line)
{
    return ("\n" + output).find("\n" + line + "\n") != std::string::npos;
}
} // namespace

size_t CountLines(const std::string& output, const std::string& start)
{
    size_t count = 0;
    for (size_t at = 0; (at = ("\n" + output).find("\n" + start, at)) != std::string::npos; ++at)
        ++count;
    return count;
}

// Start-up only: the full run to the end of the demo is the end-to-end test's.
TEST(ProgramRun, StartUpReportAndCatalogue)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display";
    // Start-up takes a few seconds, more on a busy machine: the run ends a few seconds into the
    // first scene, whenever that comes.
    RunResult run = RunProgram("", "", ScaledSeconds(600), "Initializing GameComponent 'Hello", 5);
    EXPECT_TRUE(run.status == 0 || run.status == 124 || run.status == 143) << run.output;
    EXPECT_NE(run.output.find("Initializing GameComponent 'Hello"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.rfind("Morvane\n", 0), 0u) << run.output;
    for (const char* line : {"GLFW initialized", "OpenGL 3.2 core context created", "GLEW initialized",
                             "Having a core-profile", "Illegal operation caused an error message. :)"})
        EXPECT_TRUE(HasLine(run.output, line)) << line << "\n" << run.output;
    EXPECT_EQ(run.output.find("GL-Error"), std::string::npos) << run.output;
    // The report's lines come in their order.
    EXPECT_LT(run.output.find("GLFW initialized"), run.output.find("OpenGL 3.2 core context created"));
    EXPECT_LT(run.output.find("OpenGL 3.2 core context created"), run.output.find("GLEW initialized"));
    EXPECT_LT(run.output.find("\nTesting:\nOpenGL Version: "), run.output.find("Having a core-profile"));

    // The whole catalogue loads cleanly from the generated data.
    EXPECT_EQ(CountLines(run.output, "ERROR:"), 0u) << run.output;
    EXPECT_EQ(CountLines(run.output, "WARNING:"), 0u) << run.output;
    EXPECT_EQ(CountLines(run.output, "INFO:    Adding shader["), 39u);
    EXPECT_EQ(CountLines(run.output, "INFO:    Adding animation clip"), 20u);
    EXPECT_EQ(run.output.find("ticksPerSec[1000"), std::string::npos);
    // Every texture a model names is found, at the first lookup or without its extension.
    for (size_t at = run.output.find("2nd attempt:"); at != std::string::npos;
         at = run.output.find("2nd attempt:", at + 1))
    {
        std::string line = run.output.substr(at, run.output.find('\n', at) - at);
        EXPECT_EQ(line.find("nothing found"), std::string::npos) << line;
    }
}

TEST(ProgramRun, UnknownArgumentsStillOpenAWindow)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display";
    RunResult run = RunProgram("", "--bogus -f", ScaledSeconds(600), "OpenGL 3.2 core context created", 0);
    EXPECT_TRUE(run.status == 0 || run.status == 124 || run.status == 143) << run.output;
    EXPECT_TRUE(HasLine(run.output, "OpenGL 3.2 core context created")) << run.output;
}

TEST(ProgramRun, NoDisplayEndsWithStatusOne)
{
    RunResult run = RunProgram("env -u DISPLAY", "", 20);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(HasLine(run.output, "Could not init GLFW!") || HasLine(run.output, "Failed to create OpenGL window!"))
        << run.output;
    EXPECT_EQ(run.output.rfind("Morvane\n", 0), 0u) << run.output;
}

} // namespace tav
