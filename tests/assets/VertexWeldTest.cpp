// Identical vertices folded into one: exact, by the bytes of every attribute.

#include "assets/VertexWeld.h"

#include "tests/support/TestNames.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace tav
{
namespace
{

// Vertices of two floats each.
std::vector<uint8_t> Bytes(const std::vector<float>& floats)
{
    std::vector<uint8_t> bytes(floats.size() * sizeof(float));
    // Copying the raw representation keeps the sign of a zero and the last bit of a fraction, so
    // the comparisons below are bitwise.
    std::memcpy(bytes.data(), floats.data(), bytes.size());
    return bytes;
}

struct WeldCase
{
    const char* what;
    std::vector<float> vertices; // two floats a vertex
    // Indices count vertices, not floats: index 3 names the pair that starts at float 6.
    std::vector<uint16_t> indices;
    std::vector<float> weldedVertices;
    std::vector<uint16_t> weldedIndices;
};

class VertexWeldTest : public ::testing::TestWithParam<WeldCase>
{
};

TEST_P(VertexWeldTest, KeepsEachDistinctVertexOnceInTheOrderOfItsFirstUse)
{
    const WeldCase& c = GetParam();
    std::vector<uint8_t> vertices = Bytes(c.vertices);
    std::vector<uint16_t> indices = c.indices;
    // The weld rewrites both vectors in place, hence the copies of the const parameter; 8 is the
    // stride of two 4-byte floats.
    const uint32_t count = WeldIdenticalVertices(vertices, 8, indices);
    EXPECT_EQ(count, c.weldedVertices.size() / 2);
    EXPECT_EQ(vertices, Bytes(c.weldedVertices));
    EXPECT_EQ(indices, c.weldedIndices);
}

// Two triangles of a quad, each with its own copy of the shared edge.
const std::vector<float> QUAD = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};

// In the quad, vertices 3 and 4 repeat 0 and 2, so four remain and old vertex 5 becomes 3. Order
// follows the vertex data, not the indices: in the row of unused duplicates, 5,5 stays first
// though no index names its first copy, and indices 1, 2, 3 become 1, 0, 2. Index 6 is one past
// six vertices, so that row expects a count of 6 and unchanged data.
INSTANTIATE_TEST_SUITE_P(
    Cases, VertexWeldTest,
    ::testing::Values(
        WeldCase{"quad", QUAD, {0, 1, 2, 3, 4, 5}, {0, 0, 1, 0, 1, 1, 0, 1}, {0, 1, 2, 0, 2, 3}},
        WeldCase{"nothing shared", {0, 0, 1, 0, 1, 1}, {0, 1, 2}, {0, 0, 1, 0, 1, 1}, {0, 1, 2}},
        WeldCase{"a hair apart",
                 {0, 0, 1, 0, 1, 0.99999994f, 1, 1},
                 {0, 1, 2, 1, 3, 2},
                 {0, 0, 1, 0, 1, 0.99999994f, 1, 1},
                 {0, 1, 2, 1, 3, 2}},
        WeldCase{"minus zero is not zero", {0, 0, -0.0f, 0, 1, 1}, {0, 1, 2}, {0, 0, -0.0f, 0, 1, 1}, {0, 1, 2}},
        WeldCase{"unused duplicates go too", {5, 5, 0, 0, 5, 5, 1, 1}, {1, 2, 3}, {5, 5, 0, 0, 1, 1}, {1, 0, 2}},
        WeldCase{
            "an index past the vertices leaves all as it was", QUAD, {0, 1, 2, 3, 4, 6}, QUAD, {0, 1, 2, 3, 4, 6}}),
    [](const ::testing::TestParamInfo<WeldCase>& info) { return TestCaseName(info.param.what); });

TEST(VertexWeld, EmptyOrStridelessDataIsLeftAlone)
{
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    EXPECT_EQ(WeldIdenticalVertices(vertices, 8, indices), 0u);
    vertices = Bytes({1, 2});
    // A stride of 0 gives no vertex size to divide the 8 bytes by, so the count is 0 although data
    // is present.
    EXPECT_EQ(WeldIdenticalVertices(vertices, 0, indices), 0u);
    EXPECT_EQ(vertices, Bytes({1, 2}));
}

} // namespace
} // namespace tav
