// Plays build/morvane from build/data to its end on the test's display and checks the exit
// status, the log and a frame read back from the screen while the credits run.
#include "tests/support/TestPaths.h"
#include "tests/support/TestTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace tav
{
namespace
{

std::string ReadCommand(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[512];
        while (fgets(buffer, sizeof(buffer), pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

TEST(EndToEndTest, CreditsPlayToTheEndWithoutErrors)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    const std::string log = MakeTempDir("credits-e2e") + "/log.txt";
    const std::string shot = MakeTempDir("credits-e2e") + "/frame.png";
    // The scene lasts 70 s; timeout ends a hung run well before CI's limit.
    const std::string run = "cd '" + DataDir() + "' && timeout " + std::to_string(ScaledSeconds(110)) + " '" +
                            BinaryDir() + "/morvane' > '" + log + "' 2>&1; echo $? >> '" + log + ".status'";
    std::thread player([&] { (void)std::system(run.c_str()); });

    // A frame of the credits holds many colours (sphere, hallway, text); a blank one holds one.
    // Start-up takes longer on a busy machine: the screen is read again until the credits show.
    std::this_thread::sleep_for(std::chrono::seconds(12));
    std::string colours;
    for (int waited = 12; waited <= ScaledSeconds(40); waited += 2)
    {
        (void)std::system(("import -window root '" + shot + "' 2>/dev/null").c_str());
        colours = ReadCommand("convert '" + shot + "' -format %k info: 2>/dev/null");
        if (std::atoi(colours.c_str()) > 50)
            break;
        std::this_thread::sleep_for(std::chrono::seconds(2));
    }
    player.join();

    EXPECT_EQ(ReadCommand("cat '" + log + ".status'"), "0\n");
    const std::string text = ReadCommand("cat '" + log + "'");
    EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_EQ(text.find("GL-Error"), std::string::npos) << text;
    const std::vector<std::string> ordered = {"Initializing GameComponent 'HelloCreditsScene'",
                                              "Initializing GameComponent 'EditorComponent'",
                                              "Finalizing GameComponent 'HelloCreditsScene'"};
    size_t at = 0;
    for (const std::string& line : ordered)
    {
        const size_t found = text.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line;
        if (found != std::string::npos)
            at = found;
    }

    EXPECT_GT(std::atoi(colours.c_str()), 50) << "colours in the frame: " << colours;
}

} // namespace
} // namespace tav
