// The model generator itself: deterministic output, and the data folder holds what it writes.

#include "tests/support/TestPaths.h"
#include "tools/meshgen/MeshBuilder.h"
#include "tools/meshgen/MeshData.h"
#include "tools/meshgen/Models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tav
{
namespace
{

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(MeshGeneratorTest, WritesTheSameBytesEveryTimeAndTheBuildIsUpToDate)
{
    std::string first = MakeTempDir("meshgen-a"), second = MakeTempDir("meshgen-b");
    ASSERT_EQ(meshgen::CatalogueModels().size(), 25u);
    for (const meshgen::ModelEntry& entry : meshgen::CatalogueModels())
    {
        ASSERT_TRUE(meshgen::WriteModel(entry, first)) << entry.file;
        ASSERT_TRUE(meshgen::WriteModel(entry, second)) << entry.file;
        std::string a = ReadFile(first + "/" + entry.file);
        EXPECT_FALSE(a.empty()) << entry.file;
        EXPECT_EQ(a, ReadFile(second + "/" + entry.file)) << entry.file;
        EXPECT_EQ(a, ReadFile(DataDir() + "/meshes/" + entry.file)) << entry.file << " in the data folder is stale";
    }
}

TEST(MeshGeneratorTest, FindsModelsByKeyAndFile)
{
    const meshgen::ModelEntry* byKey = meshgen::FindModel("hallway windows");
    ASSERT_NE(byKey, nullptr);
    EXPECT_STREQ(byKey->file, "FensterScheiben.dae");
    EXPECT_EQ(meshgen::FindModel("test01.dae"), meshgen::FindModel("drone"));
    EXPECT_EQ(meshgen::FindModel("no such model"), nullptr);
}

// A wall's texture reads the right way round from its front: u to the right and v upwards,
// so u x v points out of the front face, whichever side it faces.
TEST(MeshGeneratorTest, WallTexturesReadFromTheFront)
{
    for (int axis = 0; axis < 3; ++axis)
        for (int sign : {-1, +1})
        {
            meshgen::MeshData mesh;
            meshgen::MeshBuilder builder(mesh);
            builder.Wall(axis, 0.0f, sign, {-1.0f, -1.0f, 1.0f, 1.0f}, {});
            ASSERT_EQ(mesh.TriangleCount(), 2u);
            glm::vec3 front(0.0f);
            front[axis] = static_cast<float>(sign);
            for (size_t t = 0; t < mesh.TriangleCount(); ++t)
            {
                const meshgen::Vertex* v = &mesh.vertices[3 * t];
                const glm::vec3 e1 = v[1].position - v[0].position, e2 = v[2].position - v[0].position;
                const glm::vec2 d1 = v[1].uv - v[0].uv, d2 = v[2].uv - v[0].uv;
                const float r = 1.0f / (d1.x * d2.y - d2.x * d1.y);
                const glm::vec3 alongU = (e1 * d2.y - e2 * d1.y) * r;
                const glm::vec3 alongV = (e2 * d1.x - e1 * d2.x) * r;
                EXPECT_GT(glm::dot(glm::cross(alongU, alongV), front), 0.0f) << "axis " << axis << " sign " << sign;
                // And the face itself is wound counter-clockwise seen from the front.
                EXPECT_GT(glm::dot(glm::cross(e1, e2), front), 0.0f) << "axis " << axis << " sign " << sign;
            }
        }
}

// Ankle positions of the figure over a clip: the stride (left minus right foot along the
// walking direction) and the height of the lower ankle.
struct Gait
{
    float strideMin = 1e9f, strideMax = -1e9f, lowMin = 1e9f, lowMax = -1e9f;
};

Gait MeasureGait(const meshgen::ModelData& dude, double start, double end)
{
    int left = dude.FindJoint("FootL"), right = dude.FindJoint("FootR");
    Gait g;
    for (int k = 0; k <= 60; ++k)
    {
        float t = static_cast<float>(start + (end - start) * k / 60.0);
        std::vector<glm::mat4> pose = meshgen::GlobalPoseAt(dude, t);
        glm::vec3 l(pose[left][3]), r(pose[right][3]);
        float stride = r.z - l.z; // the figure faces -z
        g.strideMin = std::min(g.strideMin, stride);
        g.strideMax = std::max(g.strideMax, stride);
        float low = std::min(l.y, r.y);
        g.lowMin = std::min(g.lowMin, low);
        g.lowMax = std::max(g.lowMax, low);
    }
    return g;
}

TEST(MeshGeneratorTest, TheFigureWalksAndRunsInSeamlessCycles)
{
    meshgen::ModelData dude = meshgen::BuildDude();
    ASSERT_GE(dude.animation.Duration(), 151.0f / 24.0f);
    Gait walk = MeasureGait(dude, 35.0 / 24.0, 65.0 / 24.0);
    Gait run = MeasureGait(dude, 0.0, 30.0 / 24.0);
    // The feet take turns in front, the running stride is the longer one.
    EXPECT_LT(walk.strideMin, -1.0f);
    EXPECT_GT(walk.strideMax, 1.0f);
    EXPECT_GT(run.strideMax - run.strideMin, walk.strideMax - walk.strideMin);
    // Walking, the lower ankle stays at the floor (ankle height 0.3 in the bind pose).
    EXPECT_GT(walk.lowMin, 0.2f);
    EXPECT_LT(walk.lowMax, 0.45f);
    EXPECT_GT(run.lowMin, 0.1f);
    // Each clip ends in the pose it starts with, so it loops.
    for (const auto& clip : {std::pair<float, float>{0.0f, 30.0f / 24.0f}, {35.0f / 24.0f, 65.0f / 24.0f}})
    {
        std::vector<glm::mat4> a = meshgen::GlobalPoseAt(dude, clip.first),
                               b = meshgen::GlobalPoseAt(dude, clip.second);
        for (size_t j = 0; j < a.size(); ++j)
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r)
                    EXPECT_NEAR(a[j][c][r], b[j][c][r], 1e-3f) << dude.joints[j].name;
    }
}

} // namespace
} // namespace tav
