// Interleaved layout and mesh data of Model, built from meshes made in memory (no GL).
#include "assets/Model.h"
#include "engine/LogCapture.h"

#include <assimp/mesh.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

namespace tav
{
namespace
{

// Checks how Model packs a mesh into one interleaved vertex block, using aiMesh objects built by
// hand so that no file or importer step takes part. ComputeLayout turns an attribute set into
// stride, offsets and sizes; BuildMeshData chooses the set from what the mesh has, then fills
// vertex data and indices, merging equal vertices. Read goes back through stride and offset to
// fetch single values. The hand-built meshes own their arrays, so a test that replaces one must
// release the old one first.
struct LayoutCase
{
    VertexData attributes;
    uint32_t stride;
    std::array<uint32_t, 8> offsets; // position, normal, uv, colour, bone indices, weights, tangent, bitangent
};

TEST(ModelLayout, StrideAndOffsetsFollowTheAttributes)
{
    // An absent attribute takes no room, and its offset is where the next one would begin: for
    // 0x13 the four bone and tangent offsets all equal the stride of 32. UV and colour both start
    // at 24. For 0x9b the stride is 32 + 16 + 16 + 12 + 12 = 88.
    const LayoutCase cases[] = {
        {0x13, 32, {0, 12, 24, 24, 32, 32, 32, 32}}, {0x07, 40, {0, 12, 24, 24, 40, 40, 40, 40}},
        {0x1b, 64, {0, 12, 24, 24, 32, 48, 64, 64}}, {0x93, 56, {0, 12, 24, 24, 32, 32, 32, 44}},
        {0x9b, 88, {0, 12, 24, 24, 32, 48, 64, 76}}, {0x0f, 72, {0, 12, 24, 24, 40, 56, 72, 72}},
        {0x87, 64, {0, 12, 24, 24, 40, 40, 40, 52}}, {0x8f, 96, {0, 12, 24, 24, 40, 56, 72, 84}},
    };
    // Sizes are in bytes, for example 8 for two UV floats and 16 for four int32 bone indices. They
    // are the same for every set, even for attributes it leaves out.
    const std::array<uint32_t, 8> sizes = {12, 12, 8, 16, 16, 16, 12, 12};
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        Model::MeshEntry entry;
        Model::ComputeLayout(c.attributes, entry);
        EXPECT_EQ(entry.m_attributes, c.attributes);
        EXPECT_EQ(entry.m_stride, c.stride);
        EXPECT_EQ(entry.m_offsets, c.offsets);
        EXPECT_EQ(entry.m_sizes, sizes);
    }
}

TEST(ModelLayout, NewRecordIsEmptyWithItsOwnMaterial)
{
    Model::MeshEntry a, b;
    EXPECT_EQ(a.m_attributes, 0u);
    EXPECT_EQ(a.m_vertexBuffer, 0u);
    EXPECT_EQ(a.m_indexBuffer, 0u);
    EXPECT_TRUE(a.m_vertexArrays.empty());
    EXPECT_TRUE(a.m_indices.empty());
    EXPECT_EQ(a.m_nodeMatrix, glm::mat4(1.0f));
    ASSERT_TRUE(a.m_material);
    EXPECT_NE(a.m_material, b.m_material);
}

// A mesh of `count` vertices on the x axis with normals, optional UVs and colours, and one
// triangle per three vertices.
std::unique_ptr<aiMesh> MakeMesh(uint32_t count, bool uvs, bool colors)
{
    // The aiMesh destructor frees these arrays with delete[], so each must come from new[].
    auto mesh = std::make_unique<aiMesh>();
    mesh->mNumVertices = count;
    mesh->mVertices = new aiVector3D[count];
    mesh->mNormals = new aiVector3D[count];
    for (uint32_t v = 0; v < count; ++v)
    {
        // Only x differs between vertices, so none are merged by accident and a position read back
        // reveals its source vertex.
        mesh->mVertices[v] = aiVector3D(static_cast<float>(v), 1.0f, 2.0f);
        mesh->mNormals[v] = aiVector3D(0.0f, 0.0f, 1.0f);
    }
    if (uvs)
    {
        mesh->mTextureCoords[0] = new aiVector3D[count];
        mesh->mNumUVComponents[0] = 2;
        // The third component, 9, must not reach the vertex data, which stores two floats per UV.
        for (uint32_t v = 0; v < count; ++v)
            mesh->mTextureCoords[0][v] = aiVector3D(0.25f, 0.75f, 9.0f);
    }
    if (colors)
    {
        mesh->mColors[0] = new aiColor4D[count];
        for (uint32_t v = 0; v < count; ++v)
            mesh->mColors[0][v] = aiColor4D(0.1f, 0.2f, 0.3f, 0.4f);
    }
    // Integer division drops leftovers: 65536 vertices give 21845 triangles, and the last vertex
    // belongs to none.
    mesh->mNumFaces = count / 3;
    mesh->mFaces = new aiFace[mesh->mNumFaces];
    for (uint32_t f = 0; f < mesh->mNumFaces; ++f)
    {
        mesh->mFaces[f].mNumIndices = 3;
        mesh->mFaces[f].mIndices = new unsigned int[3]{3 * f, 3 * f + 1, 3 * f + 2};
    }
    return mesh;
}

// Gives the mesh `influences.size()` bones, bone b weighting vertex 0 with influences[b].
void AddBonesOnVertex0(aiMesh& mesh, const std::vector<float>& influences)
{
    mesh.mNumBones = static_cast<unsigned>(influences.size());
    // The mesh takes ownership: its destructor deletes each bone and the pointer array.
    mesh.mBones = new aiBone*[mesh.mNumBones];
    for (uint32_t b = 0; b < mesh.mNumBones; ++b)
    {
        aiBone* bone = new aiBone();
        bone->mName = aiString("bone" + std::to_string(b));
        bone->mNumWeights = 1;
        bone->mWeights = new aiVertexWeight[1];
        bone->mWeights[0] = aiVertexWeight(0, influences[b]);
        mesh.mBones[b] = bone;
    }
}

// The byte position is vertex * stride + attribute offset, so the UV of vertex 2 at stride 32 lies
// at 64 + 24 = 88. T must match the stored type, int32_t for bone indices and float for the rest,
// and vertex and count must stay inside the data. Copying with memcpy avoids alignment and
// aliasing trouble.
template <typename T>
std::vector<T> Read(const Model::MeshEntry& entry, uint32_t vertex, Model::Attribute attribute, size_t count)
{
    std::vector<T> values(count);
    std::memcpy(values.data(), entry.m_vertexData.data() + vertex * entry.m_stride + entry.m_offsets[attribute],
                count * sizeof(T));
    return values;
}

TEST(ModelMeshData, TexCoordsWinOverColoursAndAreInterleaved)
{
    auto mesh = MakeMesh(3, true, true);
    Model::MeshEntry entry;
    ASSERT_TRUE(Model::BuildMeshData(mesh.get(), entry));
    EXPECT_EQ(entry.m_attributes, VertexData_Position | VertexData_Normal | VertexData_Tex2D);
    EXPECT_EQ(entry.m_stride, 32u);
    // Colour reports the UV's offset but gets no bytes: the stride of 32 is 12 + 12 + 8, without
    // colour's 16.
    EXPECT_EQ(entry.m_offsets[Model::Attribute_Color], 24u);
    ASSERT_EQ(entry.m_vertexData.size(), 3u * 32u);
    EXPECT_EQ(entry.m_vertexCount, 3u);
    EXPECT_EQ(Read<float>(entry, 2, Model::Attribute_Position, 3), (std::vector<float>{2.0f, 1.0f, 2.0f}));
    EXPECT_EQ(Read<float>(entry, 2, Model::Attribute_Normal, 3), (std::vector<float>{0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(Read<float>(entry, 2, Model::Attribute_TexCoord, 2), (std::vector<float>{0.25f, 0.75f}));
    EXPECT_EQ(entry.m_indices, (std::vector<uint16_t>{0, 1, 2}));
}

TEST(ModelMeshData, ColourOnlyMeshWithTangentsAndBones)
{
    auto mesh = MakeMesh(3, false, true);
    // Assimp counts tangents as present only when both arrays exist, so both are filled.
    mesh->mTangents = new aiVector3D[3];
    mesh->mBitangents = new aiVector3D[3];
    for (int v = 0; v < 3; ++v)
    {
        mesh->mTangents[v] = aiVector3D(1.0f, 0.0f, 0.0f);
        mesh->mBitangents[v] = aiVector3D(0.0f, 1.0f, 0.0f);
    }
    AddBonesOnVertex0(*mesh, {1.0f});
    Model::MeshEntry entry;
    ASSERT_TRUE(Model::BuildMeshData(mesh.get(), entry));
    EXPECT_EQ(entry.m_attributes, 0x8fu);
    EXPECT_EQ(entry.m_stride, 96u);
    EXPECT_EQ(Read<float>(entry, 1, Model::Attribute_Color, 4), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(Read<float>(entry, 1, Model::Attribute_Tangent, 3), (std::vector<float>{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(Read<float>(entry, 1, Model::Attribute_Bitangent, 3), (std::vector<float>{0.0f, 1.0f, 0.0f}));
}

TEST(ModelMeshData, CornersRepeatedPerTriangleShareOneVertexUnlessTheirBonesDiffer)
{
    // Two triangles, every corner its own vertex: 4 repeats 2 in every attribute, 3 repeats
    // 0's position, normal and UV but not its bone weight.
    auto mesh = MakeMesh(6, true, false);
    mesh->mVertices[3] = mesh->mVertices[0];
    mesh->mVertices[4] = mesh->mVertices[2];
    // Vertex 3 now sits where vertex 0 does; the weight given to vertex 0 alone is what keeps the
    // two apart.
    AddBonesOnVertex0(*mesh, {1.0f});
    Model::MeshEntry entry;
    ASSERT_TRUE(Model::BuildMeshData(mesh.get(), entry));
    EXPECT_EQ(entry.m_vertexCount, 5u);
    EXPECT_EQ(entry.m_vertexData.size(), 5u * entry.m_stride);
    // Vertices 0, 1 and 2 stay, 3 becomes a new vertex, 4 reuses 2, and 5 takes the next free
    // number, 4. That makes five vertices, the last one at x = 5.
    EXPECT_EQ(entry.m_indices, (std::vector<uint16_t>{0, 1, 2, 3, 2, 4}));
    EXPECT_EQ(Read<float>(entry, 3, Model::Attribute_Position, 3), (std::vector<float>{0.0f, 1.0f, 2.0f}));
    EXPECT_EQ(Read<float>(entry, 0, Model::Attribute_BoneWeights, 1), (std::vector<float>{1.0f}));
    EXPECT_EQ(Read<float>(entry, 3, Model::Attribute_BoneWeights, 1), (std::vector<float>{0.0f}));
    EXPECT_EQ(Read<float>(entry, 4, Model::Attribute_Position, 3), (std::vector<float>{5.0f, 1.0f, 2.0f}));
}

TEST(ModelMeshData, FourInfluencesLoadInOrderAndTheRestAreZero)
{
    auto mesh = MakeMesh(3, true, false);
    AddBonesOnVertex0(*mesh, {0.4f, 0.3f, 0.2f, 0.1f});
    Model::MeshEntry entry;
    ASSERT_TRUE(Model::BuildMeshData(mesh.get(), entry));
    EXPECT_EQ(entry.m_attributes, 0x1bu);
    EXPECT_EQ(Read<int32_t>(entry, 0, Model::Attribute_BoneIndices, 4), (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(Read<float>(entry, 0, Model::Attribute_BoneWeights, 4), (std::vector<float>{0.4f, 0.3f, 0.2f, 0.1f}));
    // Unused slots hold bone index 0 with weight 0, so the weight is what tells them from a real
    // influence of bone 0.
    EXPECT_EQ(Read<int32_t>(entry, 1, Model::Attribute_BoneIndices, 4), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(Read<float>(entry, 1, Model::Attribute_BoneWeights, 4), (std::vector<float>{0, 0, 0, 0}));
}

TEST(ModelMeshData, FiveInfluencesRefuseTheMesh)
{
    auto mesh = MakeMesh(3, true, false);
    // These weights add up to 1; it is the number of influences, five, that is refused.
    AddBonesOnVertex0(*mesh, {0.2f, 0.2f, 0.2f, 0.2f, 0.2f});
    LogCapture log;
    Model::MeshEntry entry;
    EXPECT_FALSE(Model::BuildMeshData(mesh.get(), entry));
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"ERROR:   The model has invalid bone weights and is not loaded."}));
    EXPECT_TRUE(entry.m_vertexData.empty());
}

TEST(ModelMeshData, MoreVerticesThan16BitIndicesAddressAreRefused)
{
    {
        // All 65535 positions differ, so merging cannot lower the count, and the indices run from
        // 0 to 65534.
        auto mesh = MakeMesh(65535, true, false);
        Model::MeshEntry entry;
        EXPECT_TRUE(Model::BuildMeshData(mesh.get(), entry));
        EXPECT_EQ(entry.m_indices.back(), 65534u);
    }
    // The vertex count decides, not the indices in use: the faces still refer to nothing above
    // 65534.
    auto mesh = MakeMesh(65536, true, false);
    LogCapture log;
    Model::MeshEntry entry;
    EXPECT_FALSE(Model::BuildMeshData(mesh.get(), entry));
    EXPECT_EQ(log.Count(LOG_ERROR), 1u);
    EXPECT_TRUE(log.Contains("65536 vertices")) << log.Text();
    EXPECT_TRUE(entry.m_indices.empty());
}

TEST(ModelMeshData, PointsAndLinesAreSkippedAndPolygonsGiveTheirFirstTriangle)
{
    auto mesh = MakeMesh(6, true, false);
    // The old faces are released first, because the mesh's destructor frees only the array it
    // holds at the end. Each aiFace deletes its own indices.
    delete[] mesh->mFaces;
    mesh->mNumFaces = 4;
    mesh->mFaces = new aiFace[4];
    mesh->mFaces[0].mNumIndices = 1;
    mesh->mFaces[0].mIndices = new unsigned int[1]{5};
    mesh->mFaces[1].mNumIndices = 4;
    // The quad gives 0, 1, 2 and no second triangle 0, 2, 3; the 3 in the expected list comes from
    // the last face.
    mesh->mFaces[1].mIndices = new unsigned int[4]{0, 1, 2, 3};
    mesh->mFaces[2].mNumIndices = 2;
    mesh->mFaces[2].mIndices = new unsigned int[2]{4, 5};
    mesh->mFaces[3].mNumIndices = 3;
    mesh->mFaces[3].mIndices = new unsigned int[3]{3, 4, 5};
    Model::MeshEntry entry;
    ASSERT_TRUE(Model::BuildMeshData(mesh.get(), entry));
    EXPECT_EQ(entry.m_indices, (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
}

TEST(ModelMeshData, MissingDataIsNamedInTheErrorLine)
{
    auto mesh = MakeMesh(3, true, false);
    delete[] mesh->mNormals;
    // HasNormals tests this pointer, and the destructor would delete the array a second time if it
    // were not null.
    mesh->mNormals = nullptr;
    LogCapture log;
    Model::MeshEntry entry;
    EXPECT_FALSE(Model::BuildMeshData(mesh.get(), entry));
    // Each bracket holds the result of one test. The 0 for colours is not the cause here, since
    // UVs are enough.
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"ERROR:   A submesh is missing required vertex data! HasPositions[1] && "
                                        "HasNormals[0] && (HasTexCoords[1] || HasVertexColors[0])"}));
}

} // namespace
} // namespace tav
