#pragma once

#include <functional>
#include <string>

namespace tav
{

// The window library's 2.7 interface, as the engine uses it. Values are the 2.7 ones.
constexpr int GLFW_WINDOW = 0x00010001;
constexpr int GLFW_FULLSCREEN = 0x00010002;
constexpr int GLFW_OPENED = 0x00020001;
constexpr int GLFW_MOUSE_CURSOR = 0x00030001;

// Window hints accepted by Window::OpenWindowHint.
constexpr int GLFW_WINDOW_NO_RESIZE = 0x00020012;
constexpr int GLFW_OPENGL_VERSION_MAJOR = 0x00020014;
constexpr int GLFW_OPENGL_VERSION_MINOR = 0x00020015;
constexpr int GLFW_OPENGL_FORWARD_COMPAT = 0x00020016;
constexpr int GLFW_OPENGL_PROFILE = 0x00020018;
constexpr int GLFW_OPENGL_CORE_PROFILE = 0x00050001;
constexpr int GLFW_OPENGL_COMPAT_PROFILE = 0x00050002;

// Key state answers of Window::GetKey.
constexpr int GLFW_RELEASE = 0;
constexpr int GLFW_PRESS = 1;

// 2.7 key codes: printable keys are their upper-case character code, special keys start at 257.
constexpr int GLFW_KEY_SPACE = 32;
constexpr int GLFW_KEY_SPECIAL = 256;
constexpr int GLFW_KEY_ESC = 257;
constexpr int GLFW_KEY_F1 = 258; // F2 ... F25 follow
constexpr int GLFW_KEY_F9 = 266;
constexpr int GLFW_KEY_F10 = 267;
constexpr int GLFW_KEY_F11 = 268;
constexpr int GLFW_KEY_F12 = 269;
constexpr int GLFW_KEY_F25 = 282;
constexpr int GLFW_KEY_UP = 283;
constexpr int GLFW_KEY_DOWN = 284;
constexpr int GLFW_KEY_LEFT = 285;
constexpr int GLFW_KEY_RIGHT = 286;
constexpr int GLFW_KEY_LSHIFT = 287;
constexpr int GLFW_KEY_RSHIFT = 288;
constexpr int GLFW_KEY_LCTRL = 289;
constexpr int GLFW_KEY_RCTRL = 290;
constexpr int GLFW_KEY_LALT = 291;
constexpr int GLFW_KEY_RALT = 292;
constexpr int GLFW_KEY_TAB = 293;
constexpr int GLFW_KEY_ENTER = 294;
constexpr int GLFW_KEY_BACKSPACE = 295;
constexpr int GLFW_KEY_INSERT = 296;
constexpr int GLFW_KEY_DEL = 297;
constexpr int GLFW_KEY_PAGEUP = 298;
constexpr int GLFW_KEY_PAGEDOWN = 299;
constexpr int GLFW_KEY_HOME = 300;
constexpr int GLFW_KEY_END = 301;
constexpr int GLFW_KEY_KP_0 = 302; // KP_1 ... KP_9 follow up to 311
constexpr int GLFW_KEY_KP_9 = 311;
constexpr int GLFW_KEY_KP_DIVIDE = 312;
constexpr int GLFW_KEY_KP_MULTIPLY = 313;
constexpr int GLFW_KEY_KP_SUBTRACT = 314;
constexpr int GLFW_KEY_KP_ADD = 315;
constexpr int GLFW_KEY_KP_DECIMAL = 316;
constexpr int GLFW_KEY_KP_EQUAL = 317;
constexpr int GLFW_KEY_KP_ENTER = 318;
constexpr int GLFW_KEY_KP_NUM_LOCK = 319;
constexpr int GLFW_KEY_CAPS_LOCK = 320;
constexpr int GLFW_KEY_SCROLL_LOCK = 321;
constexpr int GLFW_KEY_PAUSE = 322;
constexpr int GLFW_KEY_LSUPER = 323;
constexpr int GLFW_KEY_RSUPER = 324;
constexpr int GLFW_KEY_MENU = 325;

/// The one place that talks to the window library. It gives the engine the 2.7 semantics it
/// was written against: hints that are reset inside every open request, a single window,
/// swap with event polling, the mouse cursor hidden and captured, and 2.7 key codes.
class Window
{
public:
    /// Starts the library; its errors are printed to standard error from then on.
    static bool Init();
    /// Closes the window (if any) and stops the library.
    static void Terminate();

    /// Sets one hint for the next OpenWindow. Unknown targets are ignored.
    static void OpenWindowHint(int target, int hint);
    /// One open request with the hints set since the last request; the hints are reset to
    /// their defaults whenever the request passes the version checks, whether it opens or not.
    static bool OpenWindow(int width, int height, int redBits, int greenBits, int blueBits, int alphaBits,
                           int depthBits, int stencilBits, int mode);
    /// An invisible window with an OpenGL 3.2 core context, made current (used by the GL tests).
    static bool OpenHiddenContext(int width, int height);
    static void CloseWindow();

    static void SetWindowTitle(const char* title);
    /// GLFW_MOUSE_CURSOR: hides the cursor and holds it in the window.
    static void Disable(int token);
    static void Enable(int token);
    /// GLFW_OPENED answers 1 while the window is open and not asked to close.
    static int GetWindowParam(int param);
    /// Swaps the buffers and then processes pending window events.
    static void SwapBuffers();

    /// Seconds since Init.
    static double GetTime();
    /// GLFW_PRESS or GLFW_RELEASE for a 2.7 key code.
    static int GetKey(int key);
    static void GetMousePos(int* x, int* y);
    static void SetMousePos(int x, int y);
    static void* GetProcAddress(const char* name);

    static void SetClipboardString(const std::string& text);
    static std::string GetClipboardString();

    /// The installed library's code for a 2.7 key code, or -1 if it has none.
    static int TranslateKey(int key);

    /// Replaces the key, mouse, clock and window-open sources (for tests); empty restores them.
    static void SetKeySource(std::function<int(int key)> source);
    static void SetMouseSource(std::function<void(int* x, int* y)> source);
    static void SetTimeSource(std::function<double()> source);
    static void SetOpenedSource(std::function<int()> source);
};

} // namespace tav
