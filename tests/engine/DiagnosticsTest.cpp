/*
 * Checks that CheckGLError logs a pending OpenGL error under the given name, and that the shared
 * constants hold their values.
 */
#include "engine/Diagnostics.h"
#include "engine/LogCapture.h"
#include "tests/support/GLTestContext.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace tav
{

class DiagnosticsTest : public GLTest
{
};

TEST_F(DiagnosticsTest, CheckPointDrainsAndNamesPendingErrors)
{
    LogCapture log;
    glEnable(0xFFFF); // GL_INVALID_ENUM
    CheckGLError("test point");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"ERROR:   GL-Error in test point glError(0x500)"});
    log.Clear();
    // The first check has already taken the error from OpenGL, so a second one must stay silent.
    CheckGLError("next point");
    EXPECT_TRUE(log.Lines().empty());
}

TEST(StaticObjects, ConstantsAreFixed)
{
    EXPECT_EQ(IDENTITY_MATRIX, glm::mat4(1.0f));
    EXPECT_EQ(ONE_FLOAT, 1.0f);
    EXPECT_EQ(ONE_FLOAT_2, 1.0f);
}

} // namespace tav
