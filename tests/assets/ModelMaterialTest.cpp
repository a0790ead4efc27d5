// Model materials: texture lookup in the ResourceManager by the file's path and by its stem,
// colours and parameters from the file, the setters, and texture sharing of copies (GL, for
// the textures).
#include "assets/Model.h"
#include "assets/ResourceManager.h"
#include "assets/Texture.h"
#include "engine/LogCapture.h"
#include "tests/assets/ModelFixtures.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

namespace tav
{
namespace
{

using fixtures::WriteFixture;

// Loads an OBJ with five small meshes, one for each material below, and follows their textures and
// parameters into the Material records. SetUp registers three textures with the ResourceManager
// before any test calls Model::Load, because loading looks them up by the names in this text. The
// material names must match those in MaterialObj, whose order gives the mesh numbers 0 to 4 used
// in the tests. The ResourceManager is shared by the whole process, so its textures are cleared
// before and after each test.
const char* const MTL = R"(newmtl full
Kd 0.5 0.5 0.5
Ns 10
Ni 1.5
map_Kd DroneTexture/main.jpg
newmtl stem
norm DroneTexture/normal.png
map_Kd ceiling.jpg
newmtl missing
map_Kd nothere.png
newmtl nodot
map_Kd nodot
newmtl emptystem
map_Kd .jpg
)";

// Five triangles, one object per material above, in that order.
std::string MaterialObj()
{
    // All objects share these three corners with UVs and a normal, so each mesh has the required
    // vertex data and only the material differs.
    std::string obj = "mtllib materials.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0 0 1\n";
    for (const char* name : {"full", "stem", "missing", "nodot", "emptystem"})
        obj += std::string("o ") + name + "\nusemtl " + name + "\nf 1/1/1 2/2/1 3/3/1\n";
    return obj;
}

class ModelMaterial : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // A skip in the base SetUp ends only that function, so it is checked here before any
        // texture is made.
        if (IsSkipped())
            return;
        m_dir = MakeTempDir("models_material");
        m_main = LoadBmp("main.bmp", 255, 0, 0);
        m_ceiling = LoadBmp("ceiling.bmp", 0, 255, 0);
        m_normal = LoadBmp("normal.bmp", 128, 128, 255);
        ResourceManager& resources = ResourceManager::GetInstance();
        resources.ClearTextures();
        // The registered key decides what a lookup finds, not the file name on disk. This key has
        // its extension; the next two lack theirs and are reached only by the second attempt.
        resources.AddTexture("DroneTexture/main.jpg", m_main);
        resources.AddTexture("ceiling", m_ceiling);
        resources.AddTexture("DroneTexture/normal", m_normal);
        // The OBJ names materials.mtl without a directory, so both files must lie side by side.
        WriteFixture(m_dir, "materials.mtl", MTL);
        m_objPath = WriteFixture(m_dir, "materials.obj", MaterialObj());
    }
    void TearDown() override
    {
        ResourceManager::GetInstance().ClearTextures();
        GLTest::TearDown();
    }

    std::shared_ptr<Texture> LoadBmp(const std::string& name, uint8_t r, uint8_t g, uint8_t b)
    {
        // BMP stores blue first, which GL_BGR matches. A failed load is recorded and the null
        // pointer is still returned, as ASSERT macros need a void function.
        auto texture = Texture::LoadTexture2D(fixtures::WriteBmp(m_dir, name, r, g, b), 0, GL_BGR, GL_SRGB);
        EXPECT_TRUE(texture);
        return texture;
    }

    std::string m_dir;
    std::string m_objPath;
    std::shared_ptr<Texture> m_main, m_ceiling, m_normal;
};

// GL assigns handles at run time, so the expected log text has to be built from them.
std::string Got(const std::shared_ptr<Texture>& texture)
{
    return "got[" + std::to_string(texture ? texture->GetHandle() : 0u) + "]";
}

TEST_F(ModelMaterial, TexturesAreFoundByPathThenByStem)
{
    LogCapture loadLog;
    auto model = Model::Load(m_objPath, glm::mat4(1.0f), MOLF_triangulate);
    ASSERT_TRUE(model);
    ASSERT_EQ(model->GetMeshCount(), 5u);

    // The second attempt cuts the extension but keeps the directory: DroneTexture/normal.png
    // becomes DroneTexture/normal. It does not take place for nodot, which has no extension to
    // cut, or for .jpg, which would leave an empty name.
    const struct
    {
        uint32_t mesh;
        aiTextureType type;
        std::shared_ptr<Texture> expected;
        std::vector<std::string> lines;
    } cases[] = {
        {0,
         aiTextureType_DIFFUSE,
         m_main,
         {"INFO:    tried to find type[1] texture[DroneTexture/main.jpg], " + Got(m_main)}},
        {1,
         aiTextureType_DIFFUSE,
         m_ceiling,
         {"INFO:    tried to find type[1] texture[ceiling.jpg], nothing found",
          "INFO:    2nd attempt: tried to find type[1] texture[ceiling], " + Got(m_ceiling)}},
        {1,
         aiTextureType_NORMALS,
         m_normal,
         {"INFO:    tried to find type[6] texture[DroneTexture/normal.png], nothing found",
          "INFO:    2nd attempt: tried to find type[6] texture[DroneTexture/normal], " + Got(m_normal)}},
        {2,
         aiTextureType_DIFFUSE,
         nullptr,
         {"INFO:    tried to find type[1] texture[nothere.png], nothing found",
          "INFO:    2nd attempt: tried to find type[1] texture[nothere], nothing found"}},
        {3, aiTextureType_DIFFUSE, nullptr, {"INFO:    tried to find type[1] texture[nodot], nothing found"}},
        {4, aiTextureType_DIFFUSE, nullptr, {"INFO:    tried to find type[1] texture[.jpg], nothing found"}},
        // A type the material does not name: no lookup, no line.
        {0, aiTextureType_LIGHTMAP, nullptr, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mesh);
        SCOPED_TRACE(c.type);
        LogCapture log;
        EXPECT_EQ(model->GetMaterialTexture(c.mesh, c.type), c.expected);
        EXPECT_EQ(log.Lines(), c.lines);
    }

    // Loading filled the fields with the same results, one lookup per type the file names.
    EXPECT_EQ(model->GetMeshEntry(0).m_material->m_diffuseTexture, m_main);
    EXPECT_EQ(model->GetMeshEntry(1).m_material->m_diffuseTexture, m_ceiling);
    EXPECT_EQ(model->GetMeshEntry(1).m_material->m_normalTexture, m_normal);
    EXPECT_FALSE(model->GetMeshEntry(2).m_material->m_diffuseTexture);
    EXPECT_FALSE(model->GetMeshEntry(0).m_material->m_opacityTexture);
    EXPECT_FALSE(model->GetMeshEntry(0).m_material->m_lightmapTexture);
    // One line for full, four for stem (two types, two attempts each), two for missing and one
    // each for nodot and emptystem make 9. The loop above causes nine more, which must not reach
    // loadLog.
    size_t lookups = 0;
    for (const std::string& line : loadLog.Lines())
        lookups += line.find("tried to find") != std::string::npos;
    EXPECT_EQ(lookups, 9u) << loadLog.Text();
}

TEST_F(ModelMaterial, ColoursKeepTheirAlphaAndParametersComeFromTheFile)
{
    auto model = Model::Load(m_objPath, glm::mat4(1.0f), MOLF_triangulate);
    ASSERT_TRUE(model);
    const Material& full = *model->GetMeshEntry(0).m_material;
    // Colours from the importer keep alpha 0. The setters below take three components and make
    // alpha 1.
    EXPECT_EQ(full.m_diffuseColor, glm::vec4(0.5f, 0.5f, 0.5f, 0.0f));
    EXPECT_EQ(full.m_specularColor.a, 0.0f);
    EXPECT_EQ(full.m_transparentColor.a, 0.0f);
    EXPECT_EQ(full.m_shininess, 10.0f);
    EXPECT_EQ(full.m_refractionIndex, 1.5f);
    EXPECT_EQ(full.m_shadowBias, 0.0f);

    model->SetDiffuseColorAll(glm::vec3(0.8f));
    model->SetSpecularColorAll(glm::vec3(0.25f));
    model->SetAmbientColorAll(glm::vec3(0.5f));
    model->SetEmissiveColorAll(glm::vec3(0.125f));
    model->SetShininessAll(64.0f);
    model->SetBumpScalingAll(2.0f);
    model->SetRefractionIndexAll(1.33f);
    model->SetReflectivityAll(0.5f);
    for (uint32_t i = 0; i < model->GetMeshCount(); ++i)
    {
        const Material& m = *model->GetMeshEntry(i).m_material;
        EXPECT_EQ(m.m_diffuseColor, glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
        EXPECT_EQ(m.m_specularColor, glm::vec4(0.25f, 0.25f, 0.25f, 1.0f));
        EXPECT_EQ(m.m_ambientColor, glm::vec3(0.5f));
        EXPECT_EQ(m.m_emissiveColor, glm::vec3(0.125f));
        EXPECT_EQ(m.m_shininess, 64.0f);
        EXPECT_EQ(m.m_bumpScaling, 2.0f);
        EXPECT_EQ(m.m_refractionIndex, 1.33f);
        EXPECT_EQ(m.m_reflectivity, 0.5f);
    }
}

TEST_F(ModelMaterial, TextureSettersChangeTheSharedMaterialButNotACopy)
{
    auto model = Model::Load(m_objPath, glm::mat4(1.0f), MOLF_triangulate);
    ASSERT_TRUE(model);
    // This is the mesh's own Material, so changes made through the model show up in it.
    std::shared_ptr<Material> shared = model->GetMeshEntry(0).m_material;
    // The copy gets its own parameters and texture pointers, but the pointers lead to the same
    // textures: the handles are equal.
    Material copy(shared);
    EXPECT_EQ(copy.m_diffuseTexture, m_main);
    EXPECT_EQ(copy.m_diffuseTexture->GetHandle(), shared->m_diffuseTexture->GetHandle());

    copy.m_shadowBias = 0.1f;
    EXPECT_EQ(shared->m_shadowBias, 0.0f);

    model->SetNormalTextureAll(m_normal);
    EXPECT_EQ(shared->m_normalTexture, m_normal);
    EXPECT_FALSE(copy.m_normalTexture);

    model->SetDiffuseTexture(2, m_ceiling);
    model->SetDiffuseTexture(99, m_ceiling); // no such mesh: ignored
    // Null empties the slot that SetNormalTextureAll has just filled for mesh 0.
    model->SetNormalTexture(0, nullptr);
    EXPECT_EQ(model->GetMeshEntry(2).m_material->m_diffuseTexture, m_ceiling);
    EXPECT_FALSE(shared->m_normalTexture);

    // Changing a pointer on one side leaves the other alone, so the shared material still has
    // m_main here and the copy keeps m_ceiling after the model's textures are cleared.
    copy.m_diffuseTexture = m_ceiling;
    EXPECT_EQ(shared->m_diffuseTexture, m_main);
    model->SetDiffuseTextureAll(nullptr);
    EXPECT_FALSE(shared->m_diffuseTexture);
    EXPECT_EQ(copy.m_diffuseTexture, m_ceiling);
}

} // namespace
} // namespace tav
