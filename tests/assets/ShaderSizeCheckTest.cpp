// The array sizes a shader source may declare before it goes to the compiler.
#include "assets/ShaderSizeCheck.h"

#include <gtest/gtest.h>

namespace tav
{
namespace
{

struct SizeCase
{
    const char* what;
    const char* source;
    const char* problem; ///< "" when the source passes
};

const SizeCase SIZE_CASES[] = {
    {"the sizes of ours", "const int MAX_BONES = 60;\nuniform mat4 boneMatrices[MAX_BONES];\nvec4 c[3];\n", ""},
    {"a size at the limit", "uniform vec4 v[1000];\n", ""},
    {"an index by a variable", "void main() { x = corners[v] + y[i + 1]; }\n", ""},
    {"a size written as an expression", "const int N = 5000;\nfloat f[N * 2];\n", ""},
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
        std::string problem;
        const bool passes = ShaderSizeCheck::Check(c.source, 1000, problem);
        EXPECT_EQ(passes, std::string(c.problem).empty());
        EXPECT_EQ(problem, c.problem);
    }
}

} // namespace
} // namespace tav
