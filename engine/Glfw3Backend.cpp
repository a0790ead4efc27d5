/*
 * Runs one window and its OpenGL context on GLFW 3 for callers that use GLFW 2.7 key numbers. The
 * window handle is shared state: Open sets it, Close and Terminate clear it, and the calls that
 * need a window test it first. Init has to come before Open, and SwapAndPoll has to run regularly,
 * because it gathers the events behind ShouldClose and IsKeyDown.
 */
#include "engine/Glfw3Backend.h"

// The only translation unit that includes the installed library's header; its macros share
// names with the 2.7 constants of Window.h, so the two headers never meet.
#include <GLFW/glfw3.h>

#include <cstdio>

namespace tav
{

namespace
{
GLFWwindow* g_window = nullptr;

void PrintError(int code, const char* description)
{
    std::fprintf(stderr, "GLFW error 0x%x: %s\n", code, description);
}
} // namespace

bool Glfw3Backend::Init()
{
    // Set before glfwInit, which GLFW allows, so that a failing initialisation is reported too.
    glfwSetErrorCallback(PrintError);
    return glfwInit() == GLFW_TRUE;
}

void Glfw3Backend::Terminate()
{
    // glfwTerminate destroys any window still open, so the handle is dropped here without a
    // separate destroy.
    g_window = nullptr;
    glfwTerminate();
}

bool Glfw3Backend::Open(const Glfw3WindowRequest& request)
{
    if (g_window)
        return false; // one window per run
    // Hints persist from one window creation to the next; the reset keeps those skipped below from
    // inheriting an earlier request's values.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_RESIZABLE, request.resizable ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_VISIBLE, request.visible ? GLFW_TRUE : GLFW_FALSE);
    // A colour size of 0 keeps GLFW's default, while depth and stencil sizes are passed on even
    // when 0.
    if (request.redBits > 0)
        glfwWindowHint(GLFW_RED_BITS, request.redBits);
    if (request.greenBits > 0)
        glfwWindowHint(GLFW_GREEN_BITS, request.greenBits);
    if (request.blueBits > 0)
        glfwWindowHint(GLFW_BLUE_BITS, request.blueBits);
    if (request.alphaBits > 0)
        glfwWindowHint(GLFW_ALPHA_BITS, request.alphaBits);
    glfwWindowHint(GLFW_DEPTH_BITS, request.depthBits);
    glfwWindowHint(GLFW_STENCIL_BITS, request.stencilBits);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, request.versionMajor);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, request.versionMinor);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, request.forwardCompatible ? GLFW_TRUE : GLFW_FALSE);
    // Core wins if both flags are set. GLFW rejects a named profile for versions below 3.2, so
    // such a request must set neither.
    if (request.coreProfile)
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    else if (request.compatProfile)
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_COMPAT_PROFILE);

    // A null monitor makes an ordinary window, which is also the result if fullscreen is asked for
    // and no monitor is found.
    GLFWmonitor* monitor = request.fullscreen ? glfwGetPrimaryMonitor() : nullptr;
    g_window = glfwCreateWindow(request.width, request.height, "", monitor, nullptr);
    if (!g_window)
        return false;
    // OpenGL calls and GetProcAddress depend on a current context, so this comes before success is
    // reported.
    glfwMakeContextCurrent(g_window);
    return true;
}

void Glfw3Backend::Close()
{
    if (g_window)
        glfwDestroyWindow(g_window);
    g_window = nullptr;
}

bool Glfw3Backend::HasWindow()
{
    return g_window != nullptr;
}

void Glfw3Backend::SetTitle(const char* title)
{
    if (g_window)
        glfwSetWindowTitle(g_window, title);
}

void Glfw3Backend::SetCursorCaptured(bool captured)
{
    // The disabled mode hides the cursor and lets its position run on without limit, so
    // GetCursorPos may give values outside the window.
    if (g_window)
        glfwSetInputMode(g_window, GLFW_CURSOR, captured ? GLFW_CURSOR_DISABLED : GLFW_CURSOR_NORMAL);
}

bool Glfw3Backend::ShouldClose()
{
    // Having no window counts as a wish to close, so a loop waiting on this ends.
    return !g_window || glfwWindowShouldClose(g_window);
}

void Glfw3Backend::SwapAndPoll()
{
    if (!g_window)
        return;
    glfwSwapBuffers(g_window);
    glfwPollEvents();
}

double Glfw3Backend::GetTime()
{
    return glfwGetTime();
}

bool Glfw3Backend::IsKeyDown(int key27)
{
    int key = TranslateKey(key27);
    if (!g_window || key < 0)
        return false;
    // Reports the state as of the last processed events. Codes without a GLFW 3 key were turned
    // away above, as glfwGetKey would raise an error for them.
    return glfwGetKey(g_window, key) == GLFW_PRESS;
}

void Glfw3Backend::GetCursorPos(double* x, double* y)
{
    *x = 0.0;
    *y = 0.0;
    if (g_window)
        glfwGetCursorPos(g_window, x, y);
}

void Glfw3Backend::SetCursorPos(double x, double y)
{
    if (g_window)
        glfwSetCursorPos(g_window, x, y);
}

void* Glfw3Backend::GetProcAddress(const char* name)
{
    return reinterpret_cast<void*>(glfwGetProcAddress(name));
}

void Glfw3Backend::SetClipboard(const std::string& text)
{
    if (g_window)
        glfwSetClipboardString(g_window, text.c_str());
}

std::string Glfw3Backend::GetClipboard()
{
    // GLFW owns the returned text and may replace it on a later clipboard call, so it is copied.
    // Null, as for a clipboard without text, becomes an empty string.
    const char* text = g_window ? glfwGetClipboardString(g_window) : nullptr;
    return text ? std::string(text) : std::string();
}

int Glfw3Backend::TranslateKey(int key27)
{
    // Printable keys: 2.7 and 3.x both use the upper-case character code.
    if (key27 >= 'A' && key27 <= 'Z')
        return key27;
    if (key27 >= '0' && key27 <= '9')
        return key27;
    // Listed singly so that characters without a key of their own fall through to -1, such as '!'
    // (33) or lower-case 'a' (97).
    switch (key27)
    {
    case 32: return GLFW_KEY_SPACE;
    case 39: return GLFW_KEY_APOSTROPHE;
    case 44: return GLFW_KEY_COMMA;
    case 45: return GLFW_KEY_MINUS;
    case 46: return GLFW_KEY_PERIOD;
    case 47: return GLFW_KEY_SLASH;
    case 59: return GLFW_KEY_SEMICOLON;
    case 61: return GLFW_KEY_EQUAL;
    case 91: return GLFW_KEY_LEFT_BRACKET;
    case 92: return GLFW_KEY_BACKSLASH;
    case 93: return GLFW_KEY_RIGHT_BRACKET;
    case 96: return GLFW_KEY_GRAVE_ACCENT;
    default: break;
    }
    // F1 (258) ... F25 (282)
    if (key27 >= 258 && key27 <= 282)
        return GLFW_KEY_F1 + (key27 - 258);
    // Keypad 0 (302) ... 9 (311)
    if (key27 >= 302 && key27 <= 311)
        return GLFW_KEY_KP_0 + (key27 - 302);
    // The ranges above work because both versions number these keys consecutively: 260 gives
    // GLFW_KEY_F1 + 2, which is F3. The keys below are ordered differently in the two versions and
    // need one entry each.
    switch (key27)
    {
    case 257: return GLFW_KEY_ESCAPE;
    case 283: return GLFW_KEY_UP;
    case 284: return GLFW_KEY_DOWN;
    case 285: return GLFW_KEY_LEFT;
    case 286: return GLFW_KEY_RIGHT;
    case 287: return GLFW_KEY_LEFT_SHIFT;
    case 288: return GLFW_KEY_RIGHT_SHIFT;
    case 289: return GLFW_KEY_LEFT_CONTROL;
    case 290: return GLFW_KEY_RIGHT_CONTROL;
    case 291: return GLFW_KEY_LEFT_ALT;
    case 292: return GLFW_KEY_RIGHT_ALT;
    case 293: return GLFW_KEY_TAB;
    case 294: return GLFW_KEY_ENTER;
    case 295: return GLFW_KEY_BACKSPACE;
    case 296: return GLFW_KEY_INSERT;
    case 297: return GLFW_KEY_DELETE;
    case 298: return GLFW_KEY_PAGE_UP;
    case 299: return GLFW_KEY_PAGE_DOWN;
    case 300: return GLFW_KEY_HOME;
    case 301: return GLFW_KEY_END;
    case 312: return GLFW_KEY_KP_DIVIDE;
    case 313: return GLFW_KEY_KP_MULTIPLY;
    case 314: return GLFW_KEY_KP_SUBTRACT;
    case 315: return GLFW_KEY_KP_ADD;
    case 316: return GLFW_KEY_KP_DECIMAL;
    case 317: return GLFW_KEY_KP_EQUAL;
    case 318: return GLFW_KEY_KP_ENTER;
    case 319: return GLFW_KEY_NUM_LOCK;
    case 320: return GLFW_KEY_CAPS_LOCK;
    case 321: return GLFW_KEY_SCROLL_LOCK;
    case 322: return GLFW_KEY_PAUSE;
    case 323: return GLFW_KEY_LEFT_SUPER;
    case 324: return GLFW_KEY_RIGHT_SUPER;
    case 325: return GLFW_KEY_MENU;
    default: return -1;
    }
}

} // namespace tav
