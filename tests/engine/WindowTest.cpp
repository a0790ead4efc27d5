/*
 * Checks how the command line picks the window mode, how GLFW 2.7 key codes become those of the
 * installed 3.x library, and how key state can come from a test source. No test here opens a
 * window, so key state comes from the source alone.
 */
#include "engine/Window.h"
#include "engine/WindowAndContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace tav
{

struct ModeCase
{
    // The whole argument vector, with the program name at index 0.
    std::vector<const char*> args;
    int mode;
};

TEST(WindowMode, OnlyTheExactFirstArgumentAsksForFullScreen)
{
    const std::vector<ModeCase> cases = {
        {{"morvane"}, GLFW_WINDOW},
        {{"morvane", "-f"}, GLFW_FULLSCREEN},
        {{"morvane", "-fullscreen"}, GLFW_FULLSCREEN},
        {{"morvane", "-F"}, GLFW_WINDOW},
        {{"morvane", "-FullScreen"}, GLFW_WINDOW},
        {{"morvane", "--f"}, GLFW_WINDOW},
        {{"morvane", "-ff"}, GLFW_WINDOW},
        {{"morvane", "-fullscreen "}, GLFW_WINDOW},
        {{"morvane", ""}, GLFW_WINDOW},
        {{"morvane", "x", "-f"}, GLFW_WINDOW},
        {{"morvane", "-f", "x"}, GLFW_FULLSCREEN},
    };
    for (const ModeCase& c : cases)
    {
        // The brackets make an empty argument or a trailing space visible in the failure message.
        std::string joined;
        for (const char* a : c.args)
            joined += std::string("[") + a + "]";
        EXPECT_EQ(ChooseWindowMode(static_cast<int>(c.args.size()), c.args.data()), c.mode) << joined;
    }
}

TEST(WindowMode, ModeValues)
{
    EXPECT_EQ(GLFW_WINDOW, 0x10001);
    EXPECT_EQ(GLFW_FULLSCREEN, 0x10002);
    EXPECT_EQ(GLFW_OPENED, 0x20001);
    EXPECT_EQ(GLFW_MOUSE_CURSOR, 0x30001);
}

// The 2.7 and 3.x code ranges overlap (2.7 Tab 293 is 3.x F4, 2.7 Enter 294 is 3.x F5,
// 2.7 F1 258 is 3.x Tab), so each entry is checked against the 3.x value it must become.
TEST(KeyTranslation, TwoSevenCodesMapToTheInstalledLibrary)
{
    struct Case
    {
        int key27;
        int key3;
        const char* name;
    };
    // Printable keys have the same code on both sides. Function keys shift by 32 (F1 258 to 290),
    // while the arrows run in opposite order, so no single offset fits the whole table.
    const Case cases[] = {
        {'A', 65, "A"},
        {'N', 78, "N"},
        {'W', 87, "W"},
        {'Z', 90, "Z"},
        {'0', 48, "0"},
        {'5', 53, "5"},
        {32, 32, "space"},
        {257, 256, "Esc"},
        {294, 257, "Enter"},
        {293, 258, "Tab"},
        {295, 259, "Backspace"},
        {296, 260, "Insert"},
        {297, 261, "Del"},
        {286, 262, "Right"},
        {285, 263, "Left"},
        {284, 264, "Down"},
        {283, 265, "Up"},
        {298, 266, "PageUp"},
        {299, 267, "PageDown"},
        {300, 268, "Home"},
        {301, 269, "End"},
        {258, 290, "F1"},
        {266, 298, "F9"},
        {267, 299, "F10"},
        {268, 300, "F11"},
        {269, 301, "F12"},
        {282, 314, "F25"},
        {302, 320, "KP0"},
        {311, 329, "KP9"},
        {314, 333, "KP-"},
        {315, 334, "KP+"},
        {318, 335, "KP Enter"},
        {287, 340, "LShift"},
        {289, 341, "LCtrl"},
        {291, 342, "LAlt"},
        {288, 344, "RShift"},
        {290, 345, "RCtrl"},
        {292, 346, "RAlt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Window::TranslateKey(c.key27), c.key3) << c.name;
    // Shows that the named constants hold 2.7 codes: a 3.x Enter, 257, would be taken for the 2.7
    // Esc and give 256.
    EXPECT_EQ(Window::TranslateKey(GLFW_KEY_ENTER), 257);
    EXPECT_EQ(Window::TranslateKey(GLFW_KEY_TAB), 258);
    EXPECT_EQ(Window::TranslateKey(GLFW_KEY_ESC), 256);
    // Codes that stand for no 2.7 key, whether negative, in the gap at 256 or past the end, give
    // -1.
    EXPECT_EQ(Window::TranslateKey(-5), -1);
    EXPECT_EQ(Window::TranslateKey(256), -1);
    EXPECT_EQ(Window::TranslateKey(1000), -1);
}

TEST(Window, KeySourceAnswersPressOrRelease)
{
    // The source answers 7, not 1, so GetKey has to turn a nonzero answer into GLFW_PRESS.
    Window::SetKeySource([](int key) { return key == 'W' ? 7 : 0; });
    EXPECT_EQ(Window::GetKey('W'), GLFW_PRESS);
    EXPECT_EQ(Window::GetKey('S'), GLFW_RELEASE);
    // The source is static state of Window and would otherwise stay in force for later tests.
    Window::SetKeySource(nullptr);
    // No window: nothing is down.
    EXPECT_EQ(Window::GetKey('W'), GLFW_RELEASE);
}

} // namespace tav
