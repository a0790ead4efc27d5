/*
 * Maps the 2.7-style calls onto Glfw3Backend. Hints collect in g_hints until OpenWindow checks
 * them, takes a copy, resets them and hands one complete request to the backend. Init has to
 * succeed before OpenWindow will do anything, while OpenHiddenContext starts the library itself if
 * needed. Key, mouse, time and window-open queries go to an installed source first and to the
 * backend otherwise.
 */
#include "engine/Window.h"

#include "engine/Glfw3Backend.h"

#include <cmath>

namespace tav
{

namespace
{
// The hints of the next open request, with the 2.7 defaults.
struct Hints
{
    int noResize = 0;
    int major = 1;
    int minor = 0;
    int forwardCompat = 0;
    int profile = 0;
};

Hints g_hints;
bool g_initialized = false;

// An empty function means that the backend answers.
std::function<int(int)> g_keySource;
std::function<void(int*, int*)> g_mouseSource;
std::function<double()> g_timeSource;
std::function<int()> g_openedSource;

// The 2.7 library refuses impossible versions, and the 3.x-only hints below 3.0 / 3.2,
// before it touches the hints.
bool PassesVersionChecks(const Hints& hints)
{
    if (hints.major < 1 || hints.minor < 0)
        return false;
    // The 1.x line ends at 1.5 and the 2.x line at 2.1, so 1.6 and 2.2 are refused. From 3 upwards
    // no minor version is ruled out here.
    if (hints.major == 1 && hints.minor > 5)
        return false;
    if (hints.major == 2 && hints.minor > 1)
        return false;
    if (hints.major < 3 && hints.forwardCompat)
        return false;
    // Profiles start with 3.2: asking for one with 3.1 fails, with 3.2 or 4.0 it passes.
    bool below32 = hints.major < 3 || (hints.major == 3 && hints.minor < 2);
    if (below32 && hints.profile != 0)
        return false;
    return true;
}
} // namespace

bool Window::Init()
{
    g_initialized = Glfw3Backend::Init();
    // Hints set before Init are lost, even when the library fails to start.
    g_hints = Hints();
    return g_initialized;
}

void Window::Terminate()
{
    if (g_initialized)
        Glfw3Backend::Terminate();
    g_initialized = false;
}

void Window::OpenWindowHint(int target, int hint)
{
    switch (target)
    {
    case GLFW_WINDOW_NO_RESIZE: g_hints.noResize = hint; break;
    case GLFW_OPENGL_VERSION_MAJOR: g_hints.major = hint; break;
    case GLFW_OPENGL_VERSION_MINOR: g_hints.minor = hint; break;
    case GLFW_OPENGL_FORWARD_COMPAT: g_hints.forwardCompat = hint; break;
    case GLFW_OPENGL_PROFILE: g_hints.profile = hint; break;
    default: break;
    }
}

bool Window::OpenWindow(int width, int height, int redBits, int greenBits, int blueBits, int alphaBits,
                        int depthBits, int stencilBits, int mode)
{
    // The refusals from here to the version check return before the reset, so the pending hints
    // stay for the next request.
    if (!g_initialized || Glfw3Backend::HasWindow())
        return false;
    if (mode != GLFW_WINDOW && mode != GLFW_FULLSCREEN)
        return false;
    if (!PassesVersionChecks(g_hints))
        return false;

    // Copied first, because the reset wipes the values that the request still needs.
    Hints hints = g_hints;
    g_hints = Hints(); // 2.7 resets the hints inside every request that got this far

    Glfw3WindowRequest request;
    request.width = width;
    request.height = height;
    request.redBits = redBits;
    request.greenBits = greenBits;
    request.blueBits = blueBits;
    request.alphaBits = alphaBits;
    request.depthBits = depthBits;
    request.stencilBits = stencilBits;
    // Mode was checked above, so anything but full screen means a normal window.
    request.fullscreen = mode == GLFW_FULLSCREEN;
    request.resizable = hints.noResize == 0;
    request.versionMajor = hints.major;
    request.versionMinor = hints.minor;
    request.forwardCompatible = hints.forwardCompat != 0;
    // A profile hint of 0 leaves both flags false, which names no profile.
    request.coreProfile = hints.profile == GLFW_OPENGL_CORE_PROFILE;
    request.compatProfile = hints.profile == GLFW_OPENGL_COMPAT_PROFILE;
    return Glfw3Backend::Open(request);
}

bool Window::OpenHiddenContext(int width, int height)
{
    // Init is called only if needed, since it also resets the hints. The request is filled
    // directly, so hints set through OpenWindowHint have no effect on it.
    if (!g_initialized && !Init())
        return false;
    Glfw3WindowRequest request;
    request.width = width;
    request.height = height;
    request.depthBits = 24;
    request.stencilBits = 8;
    request.resizable = false;
    request.visible = false;
    request.versionMajor = 3;
    request.versionMinor = 2;
    request.forwardCompatible = true;
    request.coreProfile = true;
    return Glfw3Backend::Open(request);
}

void Window::CloseWindow()
{
    Glfw3Backend::Close();
}

void Window::SetWindowTitle(const char* title)
{
    Glfw3Backend::SetTitle(title);
}

void Window::Disable(int token)
{
    if (token == GLFW_MOUSE_CURSOR)
        Glfw3Backend::SetCursorCaptured(true);
}

void Window::Enable(int token)
{
    if (token == GLFW_MOUSE_CURSOR)
        Glfw3Backend::SetCursorCaptured(false);
}

int Window::GetWindowParam(int param)
{
    if (param != GLFW_OPENED)
        return 0;
    // An installed source decides alone; the backend's close state isn't consulted.
    if (g_openedSource)
        return g_openedSource();
    return Glfw3Backend::ShouldClose() ? 0 : 1;
}

void Window::SwapBuffers()
{
    Glfw3Backend::SwapAndPoll();
}

double Window::GetTime()
{
    if (g_timeSource)
        return g_timeSource();
    // Reads as 0 until Init succeeds and again after Terminate, unless a time source is installed.
    return g_initialized ? Glfw3Backend::GetTime() : 0.0;
}

int Window::GetKey(int key)
{
    // Any non-zero answer counts as pressed, so callers see just the two constants.
    if (g_keySource)
        return g_keySource(key) ? GLFW_PRESS : GLFW_RELEASE;
    return Glfw3Backend::IsKeyDown(key) ? GLFW_PRESS : GLFW_RELEASE;
}

void Window::GetMousePos(int* x, int* y)
{
    if (g_mouseSource)
    {
        // The source has to write both coordinates itself; nothing is filled in for it.
        g_mouseSource(x, y);
        return;
    }
    double dx = 0.0;
    double dy = 0.0;
    // The backend reports fractions. Rounding down keeps the steps even across zero: -0.5 becomes
    // -1, where a plain cast would give 0, the same as for 0.5.
    Glfw3Backend::GetCursorPos(&dx, &dy);
    *x = static_cast<int>(std::floor(dx));
    *y = static_cast<int>(std::floor(dy));
}

void Window::SetMousePos(int x, int y)
{
    Glfw3Backend::SetCursorPos(x, y);
}

void* Window::GetProcAddress(const char* name)
{
    return Glfw3Backend::GetProcAddress(name);
}

void Window::SetClipboardString(const std::string& text)
{
    Glfw3Backend::SetClipboard(text);
}

std::string Window::GetClipboardString()
{
    return Glfw3Backend::GetClipboard();
}

int Window::TranslateKey(int key)
{
    return Glfw3Backend::TranslateKey(key);
}

void Window::SetKeySource(std::function<int(int)> source)
{
    g_keySource = std::move(source);
}

void Window::SetMouseSource(std::function<void(int*, int*)> source)
{
    g_mouseSource = std::move(source);
}

void Window::SetTimeSource(std::function<double()> source)
{
    g_timeSource = std::move(source);
}

void Window::SetOpenedSource(std::function<int()> source)
{
    g_openedSource = std::move(source);
}

} // namespace tav
