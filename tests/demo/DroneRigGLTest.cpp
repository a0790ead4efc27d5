// The drone's lamp: a spotlight rides on the skinned vertex 4500 of the drone's first mesh; a
// model without that vertex, or whose first mesh is not skinned, carries no lamp and says so once.
#include "assets/Model.h"
#include "assets/ResourceManager.h"
#include "demo/DroneRig.h"
#include "engine/LogCapture.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/GameVertex.h"
#include "scene/Spotlight.h"
#include "tests/support/SceneHarness.h"

#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <string>

namespace tav
{
namespace
{

class DroneLampGLTest : public SceneTest
{
};

TEST_F(DroneLampGLTest, TheLampIsTheSkinnedVertex4500OfTheFirstMesh)
{
    struct Row
    {
        const char* model;
        bool stripBones; ///< the first mesh loses its bone matrices (a drone that is not skinned)
        bool mounted;
    };
    const Row rows[] = {
        {"drone", false, true},
        {"drone", true, false},    // 8064 vertices, but not skinned
        {"droneMG", false, false}, // skinned, 408 vertices
        {"sphere", false, false},  // neither
    };
    for (const Row& row : rows)
    {
        const std::string what = std::string(row.model) + (row.stripBones ? " without bones" : "");
        GameModel* model = GameModel::Create(ResourceManager::GetInstance().GetModel(row.model), false);
        ASSERT_NE(model, nullptr) << what;
        if (row.stripBones)
            model->GetGameMesh(0)->m_boneMatrices.clear();
        Spotlight light(1.0f, 1.0f, 0.01f, 0.0001f, 0.9f, 0.02f);

        LogCapture log;
        std::unique_ptr<GameVertex> lamp = MountOnDroneLamp("TestScene", model, light);
        EXPECT_EQ(HasDroneLamp(*model), row.mounted) << what;
        if (row.mounted)
        {
            ASSERT_NE(lamp, nullptr) << what;
            EXPECT_EQ(lamp->m_vertexIndex, DRONE_LAMP_VERTEX);
            EXPECT_EQ(lamp->GetParent(), static_cast<GameObject*>(model->GetGameMesh(0)));
            EXPECT_EQ(light.GetParent(), static_cast<GameObject*>(lamp.get()));
            // The vertex itself, by its bind position in the imported mesh.
            const aiScene* imported = model->GetModel()->GetScene();
            ASSERT_NE(imported, nullptr);
            const aiVector3D& bind = imported->mMeshes[0]->mVertices[DRONE_LAMP_VERTEX];
            EXPECT_EQ(glm::vec3(lamp->m_vertexPosition), glm::vec3(bind.x, bind.y, bind.z));
            EXPECT_TRUE(log.Lines().empty()) << log.Text();
        }
        else
        {
            EXPECT_EQ(lamp, nullptr) << what;
            EXPECT_EQ(light.GetParent(), nullptr) << what;
            ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
            EXPECT_EQ(log.Count(LOG_ERROR), 1u) << log.Text();
            EXPECT_TRUE(log.Contains("TestScene: the drone has no skinned vertex 4500 in its first mesh"))
                << log.Text();
        }
        lamp.reset();
        GameModel::Delete(model);
    }
}

TEST_F(DroneLampGLTest, NoDroneNoLampAndNothingSaid)
{
    Spotlight light(1.0f, 1.0f, 0.01f, 0.0001f, 0.9f, 0.02f);
    LogCapture log;
    EXPECT_EQ(MountOnDroneLamp("TestScene", nullptr, light), nullptr);
    EXPECT_EQ(light.GetParent(), nullptr);
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
}

} // namespace
} // namespace tav
