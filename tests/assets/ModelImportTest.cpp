// Importing model files into plain data (no GL): mesh order, node matrices, failure lines,
// load flags and bone influences.
#include "assets/Model.h"
#include "engine/LogCapture.h"
#include "tests/assets/ModelFixtures.h"
#include "tests/support/TestPaths.h"

#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace tav
{
namespace
{

using fixtures::WriteFixture;

// Runs fixture files through the importer and compares the scene, the mesh records and the logged
// lines. ImportFromFile on a local Model serves where the result is inspected afterwards,
// Model::Load where the chain of failure lines matters: the cause comes first, then the mesh if
// one failed, and last the file with its flags. A LogCapture starts after any import whose lines
// are not wanted. The helper here reads positions from the importer's scene, in mesh space, and
// needs an imported model and valid indices.
glm::vec3 Vertex(const Model& model, uint32_t mesh, uint32_t vertex)
{
    const aiVector3D& v = model.GetScene()->mMeshes[mesh]->mVertices[vertex];
    return glm::vec3(v.x, v.y, v.z);
}

TEST(ModelImport, RecordsFollowTheSceneMeshOrderWithTheirNodeMatrices)
{
    const std::string path = WriteFixture(MakeTempDir("models_import"), "nodes.dae", fixtures::TwoNodeCollada());
    Model model;
    ASSERT_TRUE(model.ImportFromFile(path, MOLF_triangulate));
    ASSERT_EQ(model.GetMeshCount(), 3u);
    // The importer lists the meshes of nodeB (its two <triangles> in document order) before
    // those of its parent nodeA.
    const aiScene* scene = model.GetScene();
    // Both meshes of the second geometry bear its name, so the positions below must tell them
    // apart: (2, 0, 0) belongs to the first triangle list and (2, 2, 0) to the second.
    EXPECT_STREQ(scene->mMeshes[0]->mName.C_Str(), "second");
    EXPECT_STREQ(scene->mMeshes[1]->mName.C_Str(), "second");
    EXPECT_STREQ(scene->mMeshes[2]->mName.C_Str(), "first");
    EXPECT_EQ(Vertex(model, 0, 1), glm::vec3(2, 0, 0));
    EXPECT_EQ(Vertex(model, 1, 1), glm::vec3(2, 2, 0));
    EXPECT_EQ(Vertex(model, 2, 1), glm::vec3(1, 0, 0));

    // nodeB is translated by (0, 0, -4) under nodeA's (1, 2, 3); the matrix is column-major.
    const glm::mat4 a = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3));
    const glm::mat4 b = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, -1));
    EXPECT_EQ(model.GetMeshEntry(0).m_nodeMatrix, b);
    EXPECT_EQ(model.GetMeshEntry(1).m_nodeMatrix, b);
    EXPECT_EQ(model.GetMeshEntry(2).m_nodeMatrix, a);
    // glm keeps the translation in column 3. Assimp matrices are row-major, so copying one without
    // transposing it would leave (0, 0, 0, 1) here.
    EXPECT_EQ(model.GetMeshEntry(0).m_nodeMatrix[3], glm::vec4(1, 2, -1, 1));

    // Indices count from 0 within each mesh, not across the whole file.
    EXPECT_EQ(model.GetMeshEntry(1).m_indices, (std::vector<uint16_t>{0, 1, 2}));
    EXPECT_EQ(model.GetMeshEntry(2).m_attributes, VertexData_Position | VertexData_Normal | VertexData_Tex2D);
}

TEST(ModelImport, ObjObjectsComeInFileOrder)
{
    const std::string path = WriteFixture(MakeTempDir("models_import"), "two.obj", fixtures::TwoObjectObj(true));
    Model model;
    ASSERT_TRUE(model.ImportFromFile(path, MOLF_triangulate));
    ASSERT_EQ(model.GetMeshCount(), 2u);
    // The first vertex identifies the object: alpha starts at the origin, beta at (5, 5, 5).
    EXPECT_EQ(Vertex(model, 0, 0), glm::vec3(0, 0, 0));
    EXPECT_EQ(Vertex(model, 1, 0), glm::vec3(5, 5, 5));
    EXPECT_EQ(model.GetMeshEntry(1).m_nodeMatrix, glm::mat4(1.0f));
}

TEST(ModelImport, UnusableMeshFailsWithCauseMeshAndLoadLines)
{
    const std::string path = WriteFixture(MakeTempDir("models_import"), "flat.obj", fixtures::TwoObjectObj(false));
    LogCapture log;
    // With flags 0 the importer makes no normals. Beta lacks them too, yet only mesh[0] is
    // reported, because the import stops at the first mesh that fails.
    EXPECT_EQ(Model::Load(path, glm::mat4(1.0f), 0), nullptr);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "ERROR:   A submesh is missing required vertex data! HasPositions[1] && HasNormals[0] && "
                  "(HasTexCoords[1] || HasVertexColors[0])",
                  "ERROR:   Initializing mesh[0] failed in Model::InitScene",
                  "ERROR:   Model::Load failed for file[" + path + "] with flags[0]"}));

    // Generated face normals make the same file usable.
    Model model;
    EXPECT_TRUE(model.ImportFromFile(path, MOLF_faceNormals));
}

TEST(ModelImport, FiveInfluencesFailTheWholeModel)
{
    const std::string dir = MakeTempDir("models_import");
    // A vertex record holds at most four influences, so the first file loads and the second, with
    // one more, does not.
    const std::string four = WriteFixture(dir, "four.dae", fixtures::SkinnedCollada(4, 4, false));
    const std::string five = WriteFixture(dir, "five.dae", fixtures::SkinnedCollada(5, 5, false));
    {
        Model model;
        EXPECT_TRUE(model.ImportFromFile(four, MOLF_triangulate));
        EXPECT_EQ(model.GetMeshEntry(0).m_attributes & VertexData_Bones, VertexData_Bones);
    }
    LogCapture log;
    // Without MOLF_limitBoneWeights the importer keeps the fifth influence; with it, a vertex
    // would by default be cut down to four and the error would not arise.
    EXPECT_EQ(Model::Load(five, glm::mat4(1.0f), MOLF_triangulate), nullptr);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"ERROR:   The model has invalid bone weights and is not loaded.",
                                        "ERROR:   Initializing mesh[0] failed in Model::InitScene",
                                        "ERROR:   Model::Load failed for file[" + five + "] with flags[1]"}));
}

TEST(ModelImport, MissingFileAndEmptyPath)
{
    const std::string path = MakeTempDir("models_import") + "/nothere.dae";
    LogCapture log;
    // An empty path answers null without logging, unlike a path to a file that does not exist.
    EXPECT_EQ(Model::Load("", glm::mat4(1.0f), 0x13), nullptr);
    EXPECT_TRUE(log.Lines().empty());

    // The flags are logged in hexadecimal: 0x33 appears as 33, where decimal would show 51.
    EXPECT_EQ(Model::Load(path, glm::mat4(1.0f), 0x33), nullptr);
    ASSERT_EQ(log.Lines().size(), 2u) << log.Text();
    // rfind from position 0 tests for a prefix, so the importer's own wording after it is not
    // compared.
    EXPECT_EQ(log.Lines()[0].rfind("ERROR:   Failed parsing mesh '" + path + "': '", 0), 0u) << log.Text();
    EXPECT_EQ(log.Lines()[1], "ERROR:   Model::Load failed for file[" + path + "] with flags[33]");
}

TEST(ModelImport, LoadFlagsMapToImporterSteps)
{
    // 0x06 asks for smooth and face normals at once and yields the smooth step alone, since the
    // importer rejects the pair. 0x33 is 0x20 + 0x10 + 0x02 + 0x01. The bits of 0xC0 lead to no
    // importer step.
    const struct
    {
        MOLF flags;
        unsigned int steps;
    } cases[] = {
        {0x00, 0},
        {0x01, aiProcess_Triangulate},
        {0x02, aiProcess_GenSmoothNormals},
        {0x04, aiProcess_GenNormals},
        {0x06, aiProcess_GenSmoothNormals},
        {0x08, aiProcess_FlipUVs},
        {0x10, aiProcess_LimitBoneWeights},
        {0x20, aiProcess_CalcTangentSpace},
        {0x33,
         aiProcess_Triangulate | aiProcess_GenSmoothNormals | aiProcess_LimitBoneWeights | aiProcess_CalcTangentSpace},
        {0xC0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MOLFToImporterSteps(c.flags), c.steps) << c.flags;
}

TEST(ModelImport, SmoothAndFaceNormalsTogetherWarn)
{
    const std::string path = WriteFixture(MakeTempDir("models_import"), "two.obj", fixtures::TwoObjectObj(false));
    LogCapture log;
    Model model;
    // The flag conflict is logged before the missing normals, which give a single line for the
    // file, with the first mesh's name and a count, although both meshes lack them.
    EXPECT_TRUE(model.ImportFromFile(path, MOLF_smoothNormals | MOLF_faceNormals));
    // The fixture's meshes have no normals: the smooth ones are made, and the second line says so.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"WARNING: MOLF_smoothNormals and MOLF_faceNormals are mutually "
                                                     "exclusive, ignoring MOLF_faceNormals",
                                                     "WARNING: Model file '" + path +
                                                         "': mesh 0 ('alpha') has no normals (2 meshes in all); it is "
                                                         "drawn with the importer's smooth normals"}));
}

TEST(ModelImport, BoneInfluencesOfOneVertex)
{
    const std::string dir = MakeTempDir("models_import");
    Model model;
    ASSERT_TRUE(model.ImportFromFile(WriteFixture(dir, "skin.dae", fixtures::SkinnedCollada(2, 1, false)), 0));
    // The nines show that all four slots are written: vertex 1 has two influences, and the
    // remaining two slots come back as 0.
    int32_t indices[4] = {9, 9, 9, 9};
    float weights[4] = {9, 9, 9, 9};
    ASSERT_TRUE(model.GetBoneWeightsAndIndicesForMeshVertex(0, 1, indices, weights));
    EXPECT_EQ(std::vector<int32_t>(indices, indices + 4), (std::vector<int32_t>{0, 1, 0, 0}));
    EXPECT_EQ(std::vector<float>(weights, weights + 4), (std::vector<float>{0.5f, 0.5f, 0.0f, 0.0f}));

    // A mesh without bones leaves the outputs as they were.
    Model plain;
    ASSERT_TRUE(plain.ImportFromFile(WriteFixture(dir, "two.obj", fixtures::TwoObjectObj(true)), 0));
    int32_t untouched[4] = {7, 7, 7, 7};
    EXPECT_FALSE(plain.GetBoneWeightsAndIndicesForMeshVertex(0, 0, untouched, weights));
    EXPECT_EQ(untouched[0], 7);

    // Five influences: the import failed, the scene is still there to ask.
    Model five;
    EXPECT_FALSE(five.ImportFromFile(WriteFixture(dir, "five.dae", fixtures::SkinnedCollada(5, 5, false)), 0));
    // The capture starts after the failed import, so the import's own error lines are not in the
    // list.
    LogCapture log;
    EXPECT_FALSE(five.GetBoneWeightsAndIndicesForMeshVertex(0, 0, indices, weights));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"ERROR:   The model has invalid bone weights in "
                                                     "Model::GetBoneWeightsAndIndicesForMeshVertex"}));
}

TEST(ModelImport, ValuesTheFileLacksTakeTheirDefaults)
{
    // The importer gives a COLLADA mesh without a material its default one, which holds only a
    // diffuse colour.
    Model model;
    ASSERT_TRUE(
        model.ImportFromFile(WriteFixture(MakeTempDir("models_import"), "nodes.dae", fixtures::TwoNodeCollada()), 0));
    const Material& m = *model.GetMeshEntry(0).m_material;
    EXPECT_EQ(m.m_diffuseColor.a, 0.0f); // red, green and blue from the file, alpha as constructed
    // Specular is absent, so the default with alpha 1 applies; a colour that the importer supplies
    // keeps alpha 0, as diffuse does.
    EXPECT_EQ(m.m_specularColor, glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(m.m_ambientColor, glm::vec3(1, 1, 1));
    EXPECT_EQ(m.m_emissiveColor, glm::vec3(0, 0, 0));
    EXPECT_EQ(m.m_transparentColor, glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(m.m_shininess, 0.0f);
    EXPECT_EQ(m.m_opacity, 1.0f);
    EXPECT_EQ(m.m_bumpScaling, 1.0f);
    EXPECT_EQ(m.m_refractionIndex, 0.0f);
    EXPECT_EQ(m.m_reflectivity, 1.0f);
    EXPECT_EQ(m.m_shadowBias, 0.0f);
    EXPECT_FALSE(m.m_diffuseTexture);
    EXPECT_FALSE(m.m_normalTexture);
    // Each mesh record has its own Material.
    EXPECT_NE(model.GetMeshEntry(0).m_material, model.GetMeshEntry(1).m_material);
}

TEST(ModelImport, ClearAndMoveLeaveAnEmptyModel)
{
    // A base matrix other than identity shows that the move carries it along with the meshes.
    Model model(glm::mat4(2.0f));
    ASSERT_TRUE(
        model.ImportFromFile(WriteFixture(MakeTempDir("models_import"), "two.obj", fixtures::TwoObjectObj(true)), 0));
    Model moved(std::move(model));
    EXPECT_EQ(moved.GetMeshCount(), 2u);
    EXPECT_EQ(moved.GetBaseMatrix(), glm::mat4(2.0f));
    // Reading the moved-from object is deliberate: Model must end up empty, which is more than the
    // unspecified state that a move usually leaves.
    EXPECT_EQ(model.GetMeshCount(), 0u);
    EXPECT_EQ(model.GetScene(), nullptr);
    // Records and scene use the same mesh indices, so Clear has to empty both.
    moved.Clear();
    EXPECT_EQ(moved.GetMeshCount(), 0u);
    EXPECT_EQ(moved.GetScene(), nullptr);
}

} // namespace
} // namespace tav
