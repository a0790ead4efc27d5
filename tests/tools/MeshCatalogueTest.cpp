// Loads the generated models through the model catalogue, with the generated textures
// registered, and checks what the scenes find afterwards.

#include "assets/Material.h"
#include "assets/Model.h"
#include "assets/ResourceManager.h"
#include "assets/Texture.h"
#include "demo/ModelCatalogue.h"
#include "demo/TextureCatalogue.h"
#include "engine/FourCC.h"
#include "engine/LogCapture.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace tav
{
namespace
{

// Runs the model catalogue's loader afresh for each test and compares what lands in
// ResourceManager with the rows of CatalogueModels() and with fixed clip bounds, colours and
// texture pairs. The first fixture enters the data folder, registers the textures, then loads the
// models while a LogCapture listens; its tests read the kept error count and text and fetch models
// by key. ResourceManager is one instance shared between tests, so each fixture clears what it
// loaded. The second fixture loads a copy of the folder that lacks one file, to see that a failed
// row leaves the others intact.
class MeshCatalogueTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped())
            return;
        // The catalogue's paths are relative to the program's working directory.
        ASSERT_EQ(chdir(DataDir().c_str()), 0);
        // Textures come before models because the materials are expected to point at registered
        // textures. They also come before the capture, so m_errors and m_log hold only what
        // loading the models logs.
        LoadCatalogueTextures();
        LogCapture capture;
        LoadCatalogueModels();
        m_errors = capture.Count(LOG_ERROR);
        m_log = capture.Text();
    }
    void TearDown() override
    {
        // This runs after a skipped SetUp too. The models go before the textures their materials
        // refer to, and both before the base class tears down.
        ResourceManager::GetInstance().ClearModels();
        ResourceManager::GetInstance().ClearTextures();
        GLTest::TearDown();
    }
    static std::shared_ptr<Model> Get(const std::string& key) { return ResourceManager::GetInstance().GetModel(key); }

    size_t m_errors = 0;
    std::string m_log;
};

TEST_F(MeshCatalogueTest, LoadsEveryModelWithItsClipsAndNoError)
{
    EXPECT_EQ(m_errors, 0u) << m_log;
    size_t clips = 0;
    for (const CatalogueModel& entry : CatalogueModels())
    {
        std::shared_ptr<Model> model = Get(entry.key);
        ASSERT_TRUE(model) << entry.key;
        clips += model->GetAnimationClips().size();
        // The per-model count pins a wrong number to its key; the totals after the loop would only
        // show that some model differs.
        EXPECT_EQ(model->GetAnimationClips().size(), entry.clips.size()) << entry.key;
        // Every shader configuration the row asks for exists on every mesh.
        for (uint32_t i = 0; i < model->GetMeshCount(); ++i)
            for (VertexData config : entry.vertexArrays)
                EXPECT_TRUE(model->GetMeshEntry(i).m_vertexArrays.count(config)) << entry.key << " mesh " << i;
    }
    EXPECT_EQ(CatalogueModels().size(), 25u);
    EXPECT_EQ(clips, 20u);
}

TEST_F(MeshCatalogueTest, ClipsKeepTheirBoundsInSeconds)
{
    std::shared_ptr<Model> drone = Get("drone");
    ASSERT_TRUE(drone);
    // This clip is looked up by its numeric code, the other ones through MakeFourCC, so both ways
    // of writing a code are exercised.
    const AnimationClip* rud = drone->FindAnimationClip(0x00727564);
    ASSERT_NE(rud, nullptr);
    EXPECT_DOUBLE_EQ(rud->m_start, 16.04);
    EXPECT_DOUBLE_EQ(rud->m_end, 25.6);
    const AnimationClip* hate = drone->FindAnimationClip(MakeFourCC("hate"));
    ASSERT_NE(hate, nullptr);
    EXPECT_DOUBLE_EQ(hate->m_end, 32.0); // not clamped: the timeline is long enough
    std::shared_ptr<Model> dude = Get("dude");
    ASSERT_TRUE(dude);
    const AnimationClip* noo2 = dude->FindAnimationClip(MakeFourCC("noo2"));
    ASSERT_NE(noo2, nullptr);
    // The bound is written as a quotient, about 6.29 seconds, because EXPECT_DOUBLE_EQ allows only
    // a few units in the last place and a rounded literal would fail.
    EXPECT_DOUBLE_EQ(noo2->m_end, 151.0 / 24.0);
    // The text covers the whole catalogue, so a clamped clip of any model fails here, not only one
    // of the two looked up above.
    EXPECT_FALSE(m_log.find("has been clamped") != std::string::npos) << m_log;
}

TEST_F(MeshCatalogueTest, MaterialsFollowTheTable)
{
    std::shared_ptr<Model> dude = Get("dude");
    ASSERT_TRUE(dude);
    for (uint32_t i = 0; i < dude->GetMeshCount(); ++i)
    {
        const Material& m = *dude->GetMeshEntry(i).m_material;
        EXPECT_EQ(m.m_ambientColor, glm::vec3(1.0f));
        EXPECT_EQ(m.m_diffuseColor, glm::vec4(1.0f));
        EXPECT_EQ(m.m_specularColor, glm::vec4(0.6f, 0.6f, 0.6f, 1.0f));
        EXPECT_EQ(m.m_shininess, 50.0f);
        EXPECT_EQ(m.m_emissiveColor, glm::vec3(0.0f));
    }
    const ResourceManager& resources = ResourceManager::GetInstance();
    EXPECT_EQ(dude->GetMeshEntry(1).m_material->m_diffuseTexture, resources.GetTexture("jacket"));
    EXPECT_EQ(dude->GetMeshEntry(4).m_material->m_normalTexture, resources.GetTexture("upBodyC_NRM"));

    // Normal-map matching: every hallway and hangar mesh finds its pair.
    struct Match
    {
        const char* model;
        const char* diffuse;
        const char* normal;
    };
    // The normal map's key can't be derived from the diffuse one by adding NM: the floor's ends in
    // NM_2 and the girder's is spelled griderNM. Both are keys as registered.
    const Match matches[] = {{"hallway", "Door", "DoorNM"},
                             {"hallway", "floor_10", "floor_10NM"},
                             {"hallway", "lightWhite", "lightWhiteNM"},
                             {"hangar", "HangarTex/hangarFloor.jpg", "HangarTex/hangarFloorNM_2.jpg"},
                             {"hangar", "HangarTex/girder.jpg", "HangarTex/griderNM.jpg"}};
    for (const Match& match : matches)
    {
        std::shared_ptr<Model> model = Get(match.model);
        ASSERT_TRUE(model);
        // A missing diffuse texture would be null and would compare equal to the null of an
        // untextured mesh, so the search below would find a false match.
        ASSERT_TRUE(resources.GetTexture(match.diffuse)) << match.diffuse;
        bool found = false;
        for (uint32_t i = 0; i < model->GetMeshCount(); ++i)
        {
            const Material& m = *model->GetMeshEntry(i).m_material;
            // The loop goes on after a hit, so each mesh that shares this diffuse texture must
            // have the same normal map.
            if (m.m_diffuseTexture == resources.GetTexture(match.diffuse))
            {
                found = true;
                EXPECT_EQ(m.m_normalTexture, resources.GetTexture(match.normal)) << match.diffuse;
            }
        }
        EXPECT_TRUE(found) << match.model << " has no mesh textured " << match.diffuse;
    }
    std::shared_ptr<Model> drone = Get("drone");
    ASSERT_TRUE(drone);
    EXPECT_EQ(drone->GetMeshEntry(0).m_material->m_diffuseTexture, resources.GetTexture("DroneTexture/main.jpg"));
}

class MeshCatalogueMissingFileTest : public GLTest
{
protected:
    void TearDown() override
    {
        ResourceManager::GetInstance().ClearModels();
        GLTest::TearDown();
    }
};

TEST_F(MeshCatalogueMissingFileTest, AModelThatFailsIsSkippedWholeAndTheNextOneLoads)
{
    namespace fs = std::filesystem;
    std::string dir = MakeTempDir("catalogue-missing");
    fs::create_directories(dir + "/meshes");
    // The copy leaves out only the file behind the key "drone"; the remaining rows still find
    // theirs.
    for (const fs::directory_entry& file : fs::directory_iterator(DataDir() + "/meshes"))
        if (file.path().filename() != "test01.dae")
            fs::copy_file(file.path(), dir + "/meshes/" + file.path().filename().string());
    ASSERT_EQ(chdir(dir.c_str()), 0);
    LogCapture capture;
    LoadCatalogueModels();
    EXPECT_TRUE(capture.Contains("Model::Load failed for file[meshes/test01.dae]")) << capture.Text();
    EXPECT_FALSE(ResourceManager::GetInstance().GetModel("drone"));
    std::shared_ptr<Model> gun = ResourceManager::GetInstance().GetModel("droneMG");
    ASSERT_TRUE(gun);
    EXPECT_EQ(gun->GetAnimationClips().size(), 3u);
    EXPECT_FALSE(capture.Contains("sud'")) << "a clip of the missing drone was added";
    size_t registered = 0;
    for (const CatalogueModel& entry : CatalogueModels())
        registered += ResourceManager::GetInstance().GetModel(entry.key) ? 1 : 0;
    // The 25 rows of the catalogue less the one whose file is missing.
    EXPECT_EQ(registered, 24u);
    // Leaves the temporary folder, since the working directory belongs to the process and outlasts
    // the test.
    ASSERT_EQ(chdir(DataDir().c_str()), 0);
}

} // namespace
} // namespace tav
