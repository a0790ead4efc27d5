// The array sizes a shader source may declare, and how deeply its blocks and loops may nest,
// before it goes to the compiler.
#include "assets/ShaderSizeCheck.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace tav
{
namespace
{

// One source for ShaderSizeCheck::Check with the exact message expected of it. Passing cases
// expect an empty message, so one field gives both the result and the text.
struct SizeCase
{
    const char* what;
    const char* source;
    const char* problem; ///< "" when the source passes
};

// The limit is 1000 elements, and 1000 itself passes: with N = 250, N * 4 and (N + 250) * 2 both
// come to 1000. Constants and macros are worked out first, so BIG / 2 + 1 gives 2147483647 / 2 + 1
// = 1073741824. Sizes that outgrow 64 bits are reported as 18446744073709551615, the largest such
// number, and do not wrap round to a small one. An index by a variable, a call such as max() and a
// macro naming itself give no size to measure, so they pass.
const SizeCase SIZE_CASES[] = {
    {"the sizes of ours", "const int MAX_BONES = 60;\nuniform mat4 boneMatrices[MAX_BONES];\nvec4 c[3];\n", ""},
    {"a size at the limit", "uniform vec4 v[1000];\n", ""},
    {"an index by a variable", "void main() { x = corners[v] + y[i + 1]; }\n", ""},
    {"a size written as an expression", "const int N = 5000;\nfloat f[N * 2];\n",
     "line 2: an array of 10000 elements, more than the 1000 this context allows"},
    {"an expression within the limit", "const int N = 250;\nfloat f[N * 4];\nvec2 g[(N + 250) * 2];\n", ""},
    {"a #define of a shift", "#define N (1<<30)\nuniform vec4 a[N];\n",
     "line 2: an array of 1073741824 elements, more than the 1000 this context allows"},
    {"a #define of a #define", "#define M 40\n#define N (M * M)\nfloat f[N];\n",
     "line 3: an array of 1600 elements, more than the 1000 this context allows"},
    {"a constant of a #define", "#define BIG 0x7fffffff\nconst int N = BIG / 2 + 1;\nfloat f[N];\n",
     "line 3: an array of 1073741824 elements, more than the 1000 this context allows"},
    {"a shift past every integer", "#define N (1u << 99)\nfloat f[N];\n",
     "line 2: an array of 18446744073709551615 elements, more than the 1000 this context allows"},
    {"a conditional size", "#define N (2 > 1 ? 999 : 5000)\nfloat f[N];\n", ""},
    {"a size by a function of ours", "#define N max(1, 5000)\nfloat f[N];\n", ""},
    {"a size by a name that names itself", "#define N N\nfloat f[N];\n", ""},
    {"a huge local array", "void main()\n{\n    vec4 corners[2147483647];\n}\n",
     "line 3: an array of 2147483647 elements, more than the 1000 this context allows"},
    {"a huge constant behind the size",
     "#version 150 core\n\nconst int MAX_BONES = 2147483647;\nuniform mat4 b[MAX_BONES];\n",
     "line 4: an array of 2147483647 elements, more than the 1000 this context allows"},
    {"an unsigned hexadecimal size", "float f[0xFFFFu];\n",
     "line 1: an array of 65535 elements, more than the 1000 this context allows"},
    {"a size too large for any integer", "float f[99999999999999999999999];\n",
     "line 1: an array of 18446744073709551615 elements, more than the 1000 this context allows"},
    {"a #define of one integer", "#define COUNT 1001\nfloat f[COUNT];\n",
     "line 2: an array of 1001 elements, more than the 1000 this context allows"},
    {"sizes in comments", "// float f[2147483647];\n/* vec4 g[99999];\n */ float h[4];\n", ""},
    {"a comment between lines keeps the count", "/* one\ntwo */\nfloat f[1234];\n",
     "line 3: an array of 1234 elements, more than the 1000 this context allows"},
};

TEST(ShaderSizeCheckTest, SizesAreMeasuredAgainstTheLimit)
{
    for (const SizeCase& c : SIZE_CASES)
    {
        SCOPED_TRACE(c.what);
        // Made anew for each case: a passing check must leave it empty, and a message kept from
        // the case before would spoil that comparison.
        std::string problem;
        const bool passes = ShaderSizeCheck::Check(c.source, 1000, problem);
        EXPECT_EQ(passes, std::string(c.problem).empty());
        EXPECT_EQ(problem, c.problem);
    }
}

/// source with its line `line` (counted from 1) written count times.
std::string Repeated(const std::string& source, int line, int count)
{
    size_t start = 0;
    for (int i = 1; i < line; ++i)
        start = source.find('\n', start) + 1;
    const size_t end = source.find('\n', start) + 1;
    std::string text = source.substr(0, start);
    for (int i = 0; i < count; ++i)
        text += source.substr(start, end - start);
    return text + source.substr(end);
}

/// count blocks, one inside the other, around a statement.
std::string NestedBlocks(int count)
{
    // The innermost block is written out with its statement, so count - 1 braces are added on
    // either side: 33 gives 32 and the block itself. count must be at least 1, because a negative
    // number cast to size_t would ask for an enormous string.
    return "void main()\n" + std::string(static_cast<size_t>(count - 1), '{') + "{ x = 1.0; }" +
           std::string(static_cast<size_t>(count - 1), '}') + "\n";
}

// The source is a std::string and not a pointer, because many of these are put together at run
// time and a pointer into such a temporary would dangle.
struct NestingCase
{
    const char* what;
    std::string source;
    const char* problem; ///< "" when the source passes
};

const char* const BLUR_LIKE = "void main()\n"                              // 1
                              "{\n"                                        // 2
                              "    for (int i = 1; i < 5; ++i)\n"          // 3
                              "    {\n"                                    // 4
                              "        for (int s = -1; s <= 1; s += 2)\n" // 5
                              "        {\n"                                // 6
                              "            if (a)\n"                       // 7
                              "                w = 1.0;\n"                 // 8
                              "            sum += w;\n"                    // 9
                              "        }\n"                                // 10
                              "    }\n"                                    // 11
                              "}\n";                                       // 12

TEST(ShaderSizeCheckTest, BlocksAndLoopsNestNoDeeperThanTheLimit)
{
    // A loop without braces ends with its one statement, so these thousand stand side by side, 2
    // deep.
    std::string manyLoops = "void main()\n{\n";
    for (int i = 0; i < 1000; ++i)
        manyLoops += "    for (int i = 0; i < 4; ++i) sum += 1.0;\n";
    manyLoops += "}\n";
    // An else-if carries on the chain instead of opening a level inside the else before it;
    // counted the other way, 200 links would be far past the limit.
    std::string longChain = "void main()\n{\n    if (a) x = 0.0;\n";
    for (int i = 0; i < 200; ++i)
        longChain += "    else if (b) { x = 1.0; }\n";
    longChain += "    else x = 2.0;\n}\n";
    // The while after a do body closes that loop and must not be taken for the start of another.
    std::string whileAndDo = "void main()\n{\n";
    for (int i = 0; i < 40; ++i)
        whileAndDo += "    while (a) x += 1.0;\n    do x -= 1.0; while (b);\n";
    whileAndDo += "}\n";
    const NestingCase cases[] = {
        {"two loops and a test in a function", BLUR_LIKE, ""},
        {"32 blocks, the limit", NestedBlocks(32), ""},
        {"33 blocks", NestedBlocks(33), "line 2: blocks and loops nest 33 deep, more than the 32 a stage may have"},
        // Each copy of the line takes the next as its body.
        {"a loop line repeated 1,000 times", Repeated(BLUR_LIKE, 3, 1000),
         "line 34: blocks and loops nest 33 deep, more than the 32 a stage may have"},
        {"a test without braces repeated", Repeated(BLUR_LIKE, 7, 40),
         "line 36: blocks and loops nest 33 deep, more than the 32 a stage may have"},
        {"an opening brace repeated", Repeated(BLUR_LIKE, 4, 40),
         "line 35: blocks and loops nest 33 deep, more than the 32 a stage may have"},
        {"1,000 loops one after the other", manyLoops, ""},
        {"a long else-if chain", longChain, ""},
        {"while and do bodies end with their statement", whileAndDo, ""},
        {"braces in comments", "// " + std::string(40, '{') + "\n/* " + std::string(40, '{') + " */\nvoid main() {}\n",
         ""},
        {"braces in preprocessor lines",
         "#define OPEN " + std::string(40, '{') + " \\\n" + std::string(40, '{') + "\n#if 0\nvoid main() {}\n", ""},
        {"a loop line repeated in a comment stays a comment", "/*\n" + Repeated("for (;;)\n", 1, 100) + "*/\n", ""},
    };
    for (const NestingCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string problem;
        // The texts above spell out 32 and 33, so they have to change together with
        // DEEPEST_NESTING.
        const bool passes = ShaderSizeCheck::CheckNesting(c.source, ShaderSizeCheck::DEEPEST_NESTING, problem);
        EXPECT_EQ(passes, std::string(c.problem).empty());
        EXPECT_EQ(problem, c.problem);
    }
}

/// Calls `check` with the text of each of our shader sources; how many there are.
size_t ForEachOfOurSources(const std::function<void(const std::string& text)>& check)
{
    // Returned so that the callers can tell that files were read: with an empty directory check
    // would never run, and their tests would pass without testing anything.
    size_t sources = 0;
    // Lists the directory itself, not its subdirectories, and in no fixed order, so check must not
    // depend on which file comes first.
    for (const auto& file : std::filesystem::directory_iterator(SourceDir() + "/shader"))
    {
        SCOPED_TRACE(file.path().string());
        std::ifstream in(file.path());
        check(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        ++sources;
    }
    return sources;
}

TEST(ShaderSizeCheckTest, OurSourcesNestFarLessDeeplyThanTheLimit)
{
    // The margin: every stage of ours would pass at a quarter of the limit.
    const size_t sources = ForEachOfOurSources(
        [](const std::string& text)
        {
            std::string problem;
            EXPECT_TRUE(ShaderSizeCheck::CheckNesting(text, ShaderSizeCheck::DEEPEST_NESTING / 4, problem)) << problem;
        });
    EXPECT_GT(sources, 60u);
}

/// The definitions of a chain of macros, each using the one before twice, the last `K<count>`:
/// it expands to 2^count tokens of `x`.
std::string DoublingChain(int count, const std::string& join)
{
    std::string text = "#define K0 x\n";
    for (int i = 1; i <= count; ++i)
        text +=
            "#define K" + std::to_string(i) + " K" + std::to_string(i - 1) + join + "K" + std::to_string(i - 1) + "\n";
    return text;
}

/// A sum of `terms` terms in one statement.
std::string Sum(int terms)
{
    // A sum of 4096 terms has 4095 plus signs, and 4096 operators with the '=', so it stays within
    // the limit whether or not the '=' is counted.
    std::string sum = "float s = a";
    for (int i = 1; i < terms; ++i)
        sum += "+a";
    return sum + ";\n";
}

struct PreprocessedCase
{
    const char* what;
    std::string source;
    const char* problem; ///< "" when the source passes
};

TEST(ShaderSizeCheckTest, ThePreprocessedSourceStaysWithinItsLimits)
{
    // Expansions and tokens have separate limits. K20 takes 2^21 - 1 = 2097151 expansions, and the
    // chain that ends in the empty E0 is refused though it leaves no token of its own. D doubles
    // its argument with each call, so a few calls reach the token limit first. K13 joined by '+'
    // takes 2^14 - 1 = 16383 expansions, just within 16384, so its 8191 plus signs are what is
    // refused. A chain defined but not used costs nothing.
    const PreprocessedCase cases[] = {
        {"a few macros", "#define A(x) (x * 2.0)\n#define B A(A(1.0))\nfloat f = B + A(3.0);\n", ""},
        {"a doubling chain of 2^10 tokens", DoublingChain(10, " ") + "float f[1] = K10;\n", ""},
        // 2^20 tokens of x from 21 lines.
        {"a doubling chain of 2^20 tokens", DoublingChain(20, " ") + "void main() { float f = K20; }\n",
         "line 22: its macros are expanded more than 16384 times, the most a stage may have"},
        {"a doubling chain defined but never used", DoublingChain(40, " "), ""},
        {"a doubling chain that expands to nothing",
         "#define E0\n" + DoublingChain(30, " ").substr(13) + "\n#define K0 E0\nvoid main() { K30 }\n",
         "line 34: its macros are expanded more than 16384 times, the most a stage may have"},
        {"a doubling chain of function macros",
         "#define D(x) x x\nvoid main() { D(D(D(D(D(D(D(D(D(D(D(D(D(D(D(D(D(D(y)))))))))))))))))) }\n",
         "line 2: its macros expand to more than 65536 tokens, the most a stage may have"},
        {"a macro that names itself", "#define X X + 1\nfloat f = X;\n", ""},
        {"a macro undefined before its use", "#define K1 K0 K0\n#undef K1\nfloat K1;\n", ""},
        {"a sum of 4096 terms", Sum(4096), ""},
        {"a sum of 300001 terms", Sum(300001),
         "line 1: a statement of more than 4096 operators, the most a stage may have"},
        // A few macros make the sum: it is counted as the compiler sees it.
        {"a sum made by macros", DoublingChain(13, "+") + "float s = K13;\n",
         "line 15: a statement of more than 4096 operators, the most a stage may have"},
        {"parentheses 257 deep", "float s = " + std::string(257, '(') + "a" + std::string(257, ')') + ";\n",
         "line 1: parentheses nest more than 256 deep, the most a stage may have"},
        {"parentheses 256 deep", "float s = " + std::string(256, '(') + "a" + std::string(256, ')') + ";\n", ""},
    };
    for (const PreprocessedCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string problem;
        EXPECT_EQ(ShaderSizeCheck::CheckPreprocessed(c.source, problem), std::string(c.problem).empty());
        EXPECT_EQ(problem, c.problem);
    }
}

TEST(ShaderSizeCheckTest, OurSourcesAreFarWithinThePreprocessedLimits)
{
    // Sixteen copies of a stage still pass: the limits leave that much room.
    const size_t sources = ForEachOfOurSources(
        [](const std::string& text)
        {
            // The copies go to the check and not to a compiler, so repeated declarations do not
            // matter. They multiply what is counted over the whole stage, the expansions and
            // tokens, but not the operators of one statement or the depth of its parentheses.
            std::string copies;
            for (int i = 0; i < 16; ++i)
                copies += text;
            std::string problem;
            EXPECT_TRUE(ShaderSizeCheck::CheckPreprocessed(copies, problem)) << problem;
        });
    EXPECT_GT(sources, 60u);
}

} // namespace
} // namespace tav
