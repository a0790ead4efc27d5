#pragma once

#include "shading/BlurShader.h"

namespace tav
{

/// The vertical depth-aware blur of the SSAO chain ("blurV").
class BlurV : public BlurShader
{
public:
    explicit BlurV(const BuiltProgram& program);
};

} // namespace tav
