// Vertices posed on the CPU for the pre-skinned program variants: the blend the skinned vertex
// programs compute, without a context.

#include "assets/SkinnedVertices.h"
#include "assets/Model.h"
#include "assets/ModelFlags.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tav
{
namespace
{

// Source values for one vertex, which Interleave copies attribute by attribute, so the field order
// here need not match the mesh layout. The default weights sum to zero, which poses as the bind
// pose, so a test that wants a bone to act must set them.
struct Vertex
{
    glm::vec3 position;
    glm::vec3 normal = glm::vec3(0, 0, 1);
    glm::ivec4 bones = glm::ivec4(0);
    glm::vec4 weights = glm::vec4(0.0f);
    glm::vec3 tangent = glm::vec3(1, 0, 0);
    glm::vec3 bitangent = glm::vec3(0, 1, 0);
};

/// One interleaved vertex in the layout the model importer gives a mesh with these attributes.
std::vector<uint8_t> Interleave(Model::MeshEntry& entry, VertexData attributes, const Vertex& vertex)
{
    // The layout must come first: it sets the stride that sizes the buffer and the offsets that
    // put writes to. The caller then hands the same entry to Pose, so writer and reader agree on
    // where each attribute lies.
    Model::ComputeLayout(attributes, entry);
    // Attributes that are laid out but not written below, such as the texture coordinates of
    // SKINNED, stay zero.
    std::vector<uint8_t> data(entry.m_stride, 0);
    auto put = [&](Model::Attribute attribute, const void* value, size_t bytes)
    { std::memcpy(data.data() + entry.m_offsets[attribute], value, bytes); };
    put(Model::Attribute_Position, &vertex.position, sizeof(glm::vec3));
    put(Model::Attribute_Normal, &vertex.normal, sizeof(glm::vec3));
    put(Model::Attribute_BoneIndices, &vertex.bones, sizeof(glm::ivec4));
    put(Model::Attribute_BoneWeights, &vertex.weights, sizeof(glm::vec4));
    if (attributes & VertexData_TangentSpace)
    {
        put(Model::Attribute_Tangent, &vertex.tangent, sizeof(glm::vec3));
        put(Model::Attribute_Bitangent, &vertex.bitangent, sizeof(glm::vec3));
    }
    return data;
}

// Leaves out the tangent space, which is why the pose cases expect zeros in floats 7 to 12.
constexpr VertexData SKINNED = VertexData_Position | VertexData_Normal | VertexData_Tex2D | VertexData_Bones;

// One matrix per slot, identity unless set here. Bone 1 moves by 2 along x, bone 2 turns x onto y,
// and bone 59 moves by -4 along z, so each leaves a different trace in a posed vertex. Slot 59 is
// the last of the 60, the one that a too large index must land on.
std::vector<glm::mat4> Bones()
{
    std::vector<glm::mat4> bones(SkinnedVertices::BONE_SLOTS, glm::mat4(1.0f));
    bones[1] = glm::translate(glm::mat4(1.0f), glm::vec3(2, 0, 0));
    bones[2] = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1));
    bones[59] = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -4));
    return bones;
}

struct PoseCase
{
    const char* name;
    glm::ivec4 bones;
    glm::vec4 weights;
    // Handed to Pose as the number of valid matrices. The array from Bones() is full in every
    // case, so a smaller count checks that the matrices behind it are ignored.
    size_t boneCount;
    glm::vec4 position; ///< posed (1, 0, 0)
    glm::vec3 normal;   ///< posed (0, 0, 1)
};

class SkinnedVerticesPoseTest : public testing::TestWithParam<PoseCase>
{
};

// The output holds position with w in floats 0 to 3, normal in 4 to 6, tangent in 7 to 9 and
// bitangent in 10 to 12. In HalfAndHalf, bone 1 takes (1,0,0) to (3,0,0) and bone 2 takes it to
// (0,1,0); half of each gives (1.5,0.5,0).
TEST_P(SkinnedVerticesPoseTest, BlendsTheBonesAsTheSkinnedProgramsDo)
{
    const PoseCase& c = GetParam();
    Model::MeshEntry entry;
    Vertex vertex;
    vertex.position = glm::vec3(1, 0, 0);
    vertex.bones = c.bones;
    vertex.weights = c.weights;
    const std::vector<uint8_t> data = Interleave(entry, SKINNED, vertex);
    const std::vector<glm::mat4> bones = Bones();

    std::vector<float> out;
    SkinnedVertices::Pose(entry, data, bones.data(), c.boneCount, out);
    // An assertion rather than an expectation, because the loops below index the output.
    ASSERT_EQ(out.size(), SkinnedVertices::FLOATS_PER_VERTEX);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(out[i], c.position[i], 1e-6f) << "position " << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(out[4 + i], c.normal[i], 1e-6f) << "normal " << i;
    for (int i = 7; i < 13; ++i)
        EXPECT_EQ(out[i], 0.0f) << "a mesh without tangents gets none";
}

// Index 99 clamps to 59 and shows as z = -4; index -3 clamps to 0, the identity. In
// SlotPastTheBones the array does hold a shift by 2 in slot 1, but with a count of 1 the result
// must stay at x = 1 instead of 3. The names become part of the test names, so they must be unique
// and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkinnedVerticesPoseTest,
    testing::Values(PoseCase{"OneBone", {1, 0, 0, 0}, {1, 0, 0, 0}, 60, {3, 0, 0, 1}, {0, 0, 1}},
                    PoseCase{"Rotated", {2, 0, 0, 0}, {1, 0, 0, 0}, 60, {0, 1, 0, 1}, {0, 0, 1}},
                    PoseCase{"HalfAndHalf", {1, 2, 0, 0}, {0.5f, 0.5f, 0, 0}, 60, {1.5f, 0.5f, 0, 1}, {0, 0, 1}},
                    // Weights are normalised by their sum: 2 and 2 blend like 0.5 and 0.5.
                    PoseCase{"UnnormalisedWeights", {1, 2, 0, 0}, {2, 2, 0, 0}, 60, {1.5f, 0.5f, 0, 1}, {0, 0, 1}},
                    // No weight at all: the bind pose, whatever the bones.
                    PoseCase{"NoWeight", {1, 2, 0, 0}, {0, 0, 0, 0}, 60, {1, 0, 0, 1}, {0, 0, 1}},
                    // Indices are clamped into the 60 slots, as the programs clamp them.
                    PoseCase{"IndexPastTheSlots", {99, 0, 0, 0}, {1, 0, 0, 0}, 60, {1, 0, -4, 1}, {0, 0, 1}},
                    PoseCase{"NegativeIndex", {-3, 0, 0, 0}, {1, 0, 0, 0}, 60, {1, 0, 0, 1}, {0, 0, 1}},
                    // Slots past the mesh's bones are the identity the uploads fill them with.
                    PoseCase{"SlotPastTheBones", {1, 0, 0, 0}, {1, 0, 0, 0}, 1, {1, 0, 0, 1}, {0, 0, 1}}),
    [](const testing::TestParamInfo<PoseCase>& info) { return info.param.name; });

// The position lies on the axis of bone 2 and so stays put, while the normal and tangent turn from
// x to y and the bitangent from y to -x. Bone 1 is listed with weight 0; if it counted, the
// position would shift along x.
TEST(SkinnedVerticesTest, TurnsTheNormalAndTangentFrameWithTheBone)
{
    Model::MeshEntry entry;
    Vertex vertex;
    vertex.position = glm::vec3(0, 0, 1);
    vertex.normal = glm::vec3(1, 0, 0);
    vertex.bones = glm::ivec4(2, 1, 0, 0);
    vertex.weights = glm::vec4(1, 0, 0, 0);
    const std::vector<uint8_t> data = Interleave(entry, SKINNED | VertexData_TangentSpace, vertex);
    const std::vector<glm::mat4> bones = Bones();

    std::vector<float> out;
    SkinnedVertices::Pose(entry, data, bones.data(), bones.size(), out);
    ASSERT_EQ(out.size(), SkinnedVertices::FLOATS_PER_VERTEX);
    const float expected[13] = {0, 0, 1, 1, /*normal*/ 0, 1, 0, /*tangent*/ 0, 1, 0, /*bitangent*/ -1, 0, 0};
    for (int i = 0; i < 13; ++i)
        EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
}

// Both calls of Interleave compute the same layout into the same entry, so the joined buffer has
// its second vertex exactly one stride in. Bone 1 adds 2 to x: 1 becomes 3 and 0 becomes 2, with y
// = 5 unchanged.
TEST(SkinnedVerticesTest, PosesEveryVertexAtItsStride)
{
    Model::MeshEntry entry;
    Vertex first;
    first.position = glm::vec3(1, 0, 0);
    first.weights = glm::vec4(1, 0, 0, 0);
    first.bones = glm::ivec4(1, 0, 0, 0);
    Vertex second = first;
    second.position = glm::vec3(0, 5, 0);
    std::vector<uint8_t> data = Interleave(entry, SKINNED, first);
    const std::vector<uint8_t> more = Interleave(entry, SKINNED, second);
    data.insert(data.end(), more.begin(), more.end());
    const std::vector<glm::mat4> bones = Bones();

    std::vector<float> out;
    SkinnedVertices::Pose(entry, data, bones.data(), bones.size(), out);
    ASSERT_EQ(out.size(), 2u * SkinnedVertices::FLOATS_PER_VERTEX);
    EXPECT_FLOAT_EQ(out[0], 3.0f);
    EXPECT_FLOAT_EQ(out[SkinnedVertices::FLOATS_PER_VERTEX + 0], 2.0f);
    EXPECT_FLOAT_EQ(out[SkinnedVertices::FLOATS_PER_VERTEX + 1], 5.0f);
}

// The vertex gives its full weight to bone 4, yet there is no matrix array to read. With a count
// of 0 each slot must act as the identity without the null pointer being followed.
TEST(SkinnedVerticesTest, WithoutBonesEveryVertexKeepsItsBindPose)
{
    Model::MeshEntry entry;
    Vertex vertex;
    vertex.position = glm::vec3(1, 2, 3);
    vertex.bones = glm::ivec4(4, 0, 0, 0);
    vertex.weights = glm::vec4(1, 0, 0, 0);
    const std::vector<uint8_t> data = Interleave(entry, SKINNED, vertex);

    std::vector<float> out;
    SkinnedVertices::Pose(entry, data, nullptr, 0, out);
    ASSERT_EQ(out.size(), SkinnedVertices::FLOATS_PER_VERTEX);
    EXPECT_EQ(glm::vec4(out[0], out[1], out[2], out[3]), glm::vec4(1, 2, 3, 1));
}

} // namespace
} // namespace tav
