#pragma once

#include <string>

namespace tav
{

/// What one open request asks of the installed window library.
struct Glfw3WindowRequest
{
    int width = 0;
    int height = 0;
    int redBits = 0; // 0: the library's default
    int greenBits = 0;
    int blueBits = 0;
    int alphaBits = 0;
    int depthBits = 0;
    int stencilBits = 0;
    bool fullscreen = false;
    bool resizable = true;
    bool visible = true;
    int versionMajor = 1; // 1.0: no version named
    int versionMinor = 0;
    bool forwardCompatible = false;
    bool coreProfile = false;
    bool compatProfile = false;
};

/// Raw access to the installed GLFW 3 library; only Window calls it.
class Glfw3Backend
{
public:
    static bool Init();
    static void Terminate();
    static bool Open(const Glfw3WindowRequest& request);
    static void Close();
    static bool HasWindow();
    static void SetTitle(const char* title);
    static void SetCursorCaptured(bool captured);
    static bool ShouldClose();
    static void SwapAndPoll();
    static double GetTime();
    /// Key state for a 2.7 key code (translated through the table).
    static bool IsKeyDown(int key27);
    static void GetCursorPos(double* x, double* y);
    static void SetCursorPos(double x, double y);
    static void* GetProcAddress(const char* name);
    static void SetClipboard(const std::string& text);
    static std::string GetClipboard();
    /// The translation table from 2.7 key codes to the installed library's codes (-1: none).
    static int TranslateKey(int key27);
};

} // namespace tav
