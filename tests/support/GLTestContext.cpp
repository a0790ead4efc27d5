/*
 * Creates one hidden GL context on demand and shares it between the tests of the process. The two
 * flags remember the first attempt, and GLTest uses its result to skip, fail or run a test and to
 * keep GL errors from passing between tests.
 */
#include "tests/support/GLTestContext.h"

#include "engine/Window.h"
#include "engine/WindowAndContext.h"

#include <GL/glew.h>

#include <cstdlib>

namespace tav
{

namespace
{
bool g_tried = false;
bool g_ready = false;
} // namespace

bool EnsureGLContext()
{
    return EnsureGLContext(64, 64);
}

bool EnsureGLContext(int width, int height)
{
    if (g_tried)
        return g_ready;
    // Set before the attempt, so a failure is final too: later calls return false without trying
    // again.
    g_tried = true;
    if (!std::getenv("DISPLAY"))
        return false;
    if (!Window::Init() || !Window::OpenHiddenContext(width, height))
        return false;
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK)
        return false;
    while (glGetError() != GL_NO_ERROR)
    {
    }
    // The demo's initial state, and the sRGB writes its frame loop turns on before the first frame.
    SetInitialGLState();
    glEnable(GL_FRAMEBUFFER_SRGB);
    g_ready = true;
    std::atexit([] { Window::Terminate(); });
    return true;
}

void GLTest::SetUp()
{
    if (!EnsureGLContext())
    {
        if (std::getenv("CI"))
            FAIL() << "no OpenGL context (DISPLAY not set or context creation failed)";
        GTEST_SKIP() << "no OpenGL context (set DISPLAY, e.g. run under scripts/test)";
    }
    while (glGetError() != GL_NO_ERROR)
    {
    }
}

void GLTest::TearDown()
{
    // GoogleTest calls TearDown even after SetUp has skipped or failed, when there may be no
    // context to query.
    if (!g_ready)
        return;
    GLenum error = glGetError();
    EXPECT_EQ(error, static_cast<GLenum>(GL_NO_ERROR)) << "GL error left pending by the test";
    while (glGetError() != GL_NO_ERROR)
    {
    }
}

} // namespace tav
