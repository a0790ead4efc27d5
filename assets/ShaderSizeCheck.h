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
///
/// It also measures how deeply blocks and loops nest: compilers unroll nested constant loops,
/// and a loop line repeated by a bad copy nests each copy in the one before (four iterations
/// each, 4^1000 bodies), which no compiler finishes.
class ShaderSizeCheck
{
public:
    /// How deeply the blocks and loops of a stage may nest. Ours nest 5 deep at most (a
    /// function, its light loop and the tests within); anything past this is a damaged file.
    static constexpr int DEEPEST_NESTING = 32;

    /// True when no size in source exceeds limit; false with the reason in `problem`, naming the
    /// line ("line 22: an array of 2147483647 elements, more than the 16384 this context allows").
    static bool Check(const std::string& source, long long limit, std::string& problem);

    /// True when blocks and loops nest at most limit deep; false with the reason in `problem`,
    /// naming the line where the nesting passes it ("line 60: blocks and loops nest 33 deep, more
    /// than the 32 a stage may have"). A block is a pair of braces; the body of a `for`, `while`,
    /// `do`, `if` or `else` without braces counts as one too, so `for (...)` lines in a row nest.
    /// Comments and preprocessor lines are passed over.
    static bool CheckNesting(const std::string& source, int limit, std::string& problem);
};

} // namespace tav
