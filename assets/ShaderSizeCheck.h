#pragma once

#include <string>

namespace tav
{

/// Reads a GLSL source before the driver compiles it and finds array sizes no context allows.
/// Some compilers allocate an array's elements while they compile it: a damaged size (a local
/// vec4[2147483647], a uniform mat4[MAX_BONES] with MAX_BONES gone huge) takes every byte of the
/// machine or hangs the compile, so such a source is not handed to them.
///
/// A size is the integer between brackets, or the name of a `const int` / `const uint` or of a
/// #define given as one integer; sizes written as expressions are the compiler's to judge.
/// Comments are passed over.
class ShaderSizeCheck
{
public:
    /// True when no size in source exceeds limit; false with the reason in `problem`, naming the
    /// line ("line 22: an array of 2147483647 elements, more than the 16384 this context allows").
    static bool Check(const std::string& source, long long limit, std::string& problem);
};

} // namespace tav
