#pragma once

#include "shading/BlurShader.h"

namespace tav
{

/// The horizontal depth-aware blur of the SSAO chain ("blurH").
class BlurH : public BlurShader
{
public:
    explicit BlurH(const BuiltProgram& program);
};

} // namespace tav
