#pragma once

#include "assets/Shader.h"
#include "tests/support/GLTestContext.h"

namespace tav
{

/// Fixture of the tests that read back what the generic programs are told: the light variants
/// stay off meanwhile.
class GenericProgramTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        Shader::SetVariantsEnabled(false);
    }
    void TearDown() override
    {
        Shader::SetVariantsEnabled(true);
        GLTest::TearDown();
    }
};

} // namespace tav
