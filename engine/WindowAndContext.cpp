/*
 * Brings up the window, the OpenGL context and GLEW in the order they depend on each other, and
 * ends the process if one of them fails. InitWindowAndContext tries a 3.2 core context, then a 3.0
 * forward-compatible one, then one with no version named. It then publishes the screen size in
 * GlobalRegistry, loads the entry points, prints a report on the context and sets the first GL
 * state. ChooseWindowMode supplies the mode, which applies to the first attempt only.
 */
#include "engine/WindowAndContext.h"

#include "engine/GlobalRegistry.h"
#include "engine/Window.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tav
{

namespace
{
constexpr int WINDOW_WIDTH = 1280;
constexpr int WINDOW_HEIGHT = 720;

bool OpenAttempt(int mode)
{
    // Zero colour bits leave the choice to the library; depth gets 24 bits and stencil 8.
    return Window::OpenWindow(WINDOW_WIDTH, WINDOW_HEIGHT, 0, 0, 0, 0, 24, 8, mode);
}

void PrintContextReport()
{
    std::puts("GLEW initialized");
    std::puts("\nTesting:");
    const GLubyte* version = glGetString(GL_VERSION);
    // glGetString can return null, which %s must not be given.
    std::printf("OpenGL Version: %s\n", version ? reinterpret_cast<const char*>(version) : "");

    // The profile mask exists from 3.2 on; below that the context has no profile to report.
    GLint major = 0;
    GLint minor = 0;
    // A context below 3.0 doesn't know these two queries, so the zeros stand and the mask isn't
    // asked for. With 3.2 or 4.0 it is, with 3.1 it isn't.
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    GLint profileMask = 0;
    if (major > 3 || (major == 3 && minor >= 2))
        glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profileMask);
    std::puts(profileMask == GL_CONTEXT_CORE_PROFILE_BIT ? "Having a core-profile" : "Having a compatibility-profile");

    GLint flags = 0;
    glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
    std::puts((flags & GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT) ? "Context is forward compatible."
                                                               : "Context is NOT forward compatible.");

    std::puts("Doing illegal operation (glTranslate) now...");
    // Drain what the loader left behind, so the probe reads its own error.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    // Core profiles dropped the matrix stack, so a core context raises an error here, while a
    // compatibility context accepts the call.
    glTranslatef(1.0f, 0.0f, 0.0f);
    if (glGetError() != GL_NO_ERROR)
        std::puts("Illegal operation caused an error message. :)\n");
    else
        std::puts("Illegal operation did NOT cause an error message. :(\n");
}
} // namespace

int ChooseWindowMode(int argc, const char* const* argv)
{
    // Only the first argument counts: "-f" in second place still gives a normal window.
    if (argc > 1 && argv[1] && (std::strcmp(argv[1], "-f") == 0 || std::strcmp(argv[1], "-fullscreen") == 0))
        return GLFW_FULLSCREEN;
    return GLFW_WINDOW;
}

void InitWindowAndContext(int mode)
{
    if (!Window::Init())
    {
        std::puts("Could not init GLFW!");
        std::exit(1);
    }
    std::puts("GLFW initialized");

    const char* created = "OpenGL 3.2 core context created";
    // OpenWindow resets the hints on each request that passes its version checks, so every attempt
    // has to set its own.
    Window::OpenWindowHint(GLFW_WINDOW_NO_RESIZE, 1);
    Window::OpenWindowHint(GLFW_OPENGL_VERSION_MAJOR, 3);
    Window::OpenWindowHint(GLFW_OPENGL_VERSION_MINOR, 2);
    Window::OpenWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    if (!OpenAttempt(mode))
    {
        // The fall-backs carry only the hints set just before them, and never go full screen.
        created = "OpenGL 3.0 forward compatible context created";
        Window::OpenWindowHint(GLFW_OPENGL_VERSION_MAJOR, 3);
        Window::OpenWindowHint(GLFW_OPENGL_VERSION_MINOR, 0);
        Window::OpenWindowHint(GLFW_OPENGL_FORWARD_COMPAT, 1);
        if (!OpenAttempt(GLFW_WINDOW))
        {
            created = "OpenGL backward compatible context created";
            // The 3.0 request has already put the hints back to version 1.0, which the backend
            // reads as no version named.
            Window::OpenWindowHint(GLFW_OPENGL_FORWARD_COMPAT, 0);
            if (!OpenAttempt(GLFW_WINDOW))
            {
                std::puts("Failed to create OpenGL window!");
                // The library was started above, so it is stopped before the process ends.
                Window::Terminate();
                std::exit(1);
            }
        }
    }

    GlobalRegistry& registry = GlobalRegistry::GetInstance();
    registry.m_width = WINDOW_WIDTH;
    registry.m_height = WINDOW_HEIGHT;
    // The casts keep the fraction: 1280 / 720 is about 1.7778 and the inverse is 0.5625, where
    // integer division would give 1 and 0.
    registry.m_aspect = static_cast<float>(WINDOW_WIDTH) / static_cast<float>(WINDOW_HEIGHT);
    registry.m_inverseAspect = static_cast<float>(WINDOW_HEIGHT) / static_cast<float>(WINDOW_WIDTH);
    std::puts(created);

    Window::SetWindowTitle("Morvane");
    Window::Disable(GLFW_MOUSE_CURSOR);

    // Has to be set before glewInit. It makes GLEW fetch entry points even when the driver's
    // extension string doesn't list them, which matters in a core context.
    glewExperimental = GL_TRUE;
    // GLEW needs a current context, so this can't move above the window attempts.
    if (glewInit() != GLEW_OK)
    {
        std::puts("Could not init GLEW!");
        std::exit(1);
    }
    PrintContextReport();

    SetInitialGLState();
    glViewport(0, 0, WINDOW_WIDTH, WINDOW_HEIGHT);
    // Has to follow glewInit, which would otherwise overwrite the pointers fetched here.
    LoadFramebufferEntryPoints();
}

void SetInitialGLState()
{
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // Lets filtering blend across neighbouring cube faces, so their edges don't show as seams.
    glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
}

void LoadFramebufferEntryPoints()
{
    // Each GLEW pointer is overwritten with what the window library finds under that name.
#define TAV_FETCH(name, type) name = reinterpret_cast<type>(Window::GetProcAddress(#name))
    // GLEW defines these names as macros for its own pointer variables. The assignment expands the
    // macro, while #name keeps the plain spelling, so the lookup asks for "glGenFramebuffers".
    TAV_FETCH(glGenFramebuffers, PFNGLGENFRAMEBUFFERSPROC);
    TAV_FETCH(glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC);
    TAV_FETCH(glGenRenderbuffers, PFNGLGENRENDERBUFFERSPROC);
    TAV_FETCH(glBindRenderbuffer, PFNGLBINDRENDERBUFFERPROC);
    TAV_FETCH(glRenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC);
    TAV_FETCH(glFramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC);
    TAV_FETCH(glCheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC);
    TAV_FETCH(glGenFramebuffersEXT, PFNGLGENFRAMEBUFFERSEXTPROC);
    TAV_FETCH(glBindFramebufferEXT, PFNGLBINDFRAMEBUFFEREXTPROC);
    TAV_FETCH(glGenRenderbuffersEXT, PFNGLGENRENDERBUFFERSEXTPROC);
    TAV_FETCH(glBindRenderbufferEXT, PFNGLBINDRENDERBUFFEREXTPROC);
    TAV_FETCH(glRenderbufferStorageEXT, PFNGLRENDERBUFFERSTORAGEEXTPROC);
    TAV_FETCH(glFramebufferTexture2DEXT, PFNGLFRAMEBUFFERTEXTURE2DEXTPROC);
    TAV_FETCH(glCheckFramebufferStatusEXT, PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC);
    TAV_FETCH(glFramebufferTextureARB, PFNGLFRAMEBUFFERTEXTUREARBPROC);
    TAV_FETCH(glFramebufferTextureEXT, PFNGLFRAMEBUFFERTEXTUREEXTPROC);
    TAV_FETCH(glFramebufferRenderbufferEXT, PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC);
    TAV_FETCH(glGenerateMipmapEXT, PFNGLGENERATEMIPMAPEXTPROC);
    TAV_FETCH(glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC);
    TAV_FETCH(glBindVertexArray, PFNGLBINDVERTEXARRAYPROC);
#undef TAV_FETCH
}

} // namespace tav
