#pragma once

#include <cstdint>
#include <string>

namespace tav
{

/// Reads a GLSL source before the driver compiles it and finds array sizes no context allows.
/// Some compilers allocate an array's elements while they compile it: a damaged size (a local
/// vec4[2147483647], a uniform mat4[MAX_BONES] with MAX_BONES gone huge) takes every byte of the
/// machine or hangs the compile, so such a source is not handed to them.
///
/// A size is what stands between brackets: an integer expression of literals, `const int` /
/// `const uint` names and object-like #defines (`#define N (1<<30)`), evaluated as the compiler
/// would; a size that reads a variable or calls a function is the compiler's to judge.
/// Comments are passed over.
///
/// It also measures how deeply blocks and loops nest: compilers unroll nested constant loops,
/// and a loop line repeated by a bad copy nests each copy in the one before (four iterations
/// each, 4^1000 bodies), which no compiler finishes.
///
/// And it preprocesses the source as the compiler will, counting: a chain of macros that each
/// use the one before twice grows to millions of tokens from a few lines, and an expression of
/// hundreds of thousands of terms (a sum, or parentheses within parentheses) runs the
/// compiler's stack out, in a parser that recurses once per operator. Such a stage is refused.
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

    /// The most tokens a stage may have once its macros are expanded, and the most macro
    /// expansions it may make. Ours have a few thousand tokens and a few hundred expansions.
    static constexpr uint64_t MOST_EXPANDED_TOKENS = 65536;
    static constexpr uint64_t MOST_MACRO_EXPANSIONS = 16384;
    /// The most operators one statement of the expanded source may have, and how deeply its
    /// parentheses and brackets may nest. Ours have at most a few dozen and nest 8 deep.
    static constexpr uint64_t MOST_OPERATORS_IN_A_STATEMENT = 4096;
    static constexpr int DEEPEST_PARENTHESES = 256;

    /// True when the source, preprocessed (every #define expanded, every branch of a
    /// conditional taken), stays within the limits above; false with the reason in `problem`,
    /// naming the line ("line 23: its macros expand to more than 65536 tokens, the most a stage
    /// may have").
    static bool CheckPreprocessed(const std::string& source, std::string& problem);
};

} // namespace tav
