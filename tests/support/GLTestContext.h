#pragma once

#include <gtest/gtest.h>

namespace tav
{

/// The one hidden OpenGL 3.2 core context of a test executable, made on first use (Mesa under
/// Xvfb). Returns false (and the test should skip) when no display is there.
bool EnsureGLContext();
/// The same, with the size of the hidden window's frame buffer; the first call of either decides.
bool EnsureGLContext(int width, int height);

/// Base fixture for GL tests: skips without a context, makes sure no GL error is pending at
/// the start and fails when one is left at the end.
class GLTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace tav
