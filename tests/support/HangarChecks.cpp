/*
 * Checks where a spotlight hangs in the drone's object tree, and joins three row lists into one.
 * The lamp check walks from the light to its parent vertex and on to the mesh, then compares that
 * vertex with the imported one. Its ASSERTs end the function early, so later steps can dereference
 * what earlier ones proved.
 */
#include "tests/support/HangarChecks.h"

#include "assets/Model.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/GameVertex.h"
#include "scene/Spotlight.h"

#include <assimp/scene.h>
#include <gtest/gtest.h>

namespace tav
{

namespace
{
constexpr int32_t LAMP_VERTEX = 4500;
} // namespace

void ExpectOnDroneLamp(const Spotlight& spotlight, const GameModel& drone, const std::string& what)
{
    const GameMesh* body = drone.GetGameMesh(0);
    ASSERT_NE(body, nullptr) << what;
    ASSERT_EQ(body->m_meshIndex, 0) << what;
    const GameObject* parent = spotlight.GetParent();
    ASSERT_NE(parent, nullptr) << what;
    // The type tag comes first because the static_cast below does no check of its own.
    ASSERT_EQ(parent->GetType(), GameObjectType_Vertex) << what;
    const auto* vertex = static_cast<const GameVertex*>(parent);
    EXPECT_EQ(vertex->GetParent(), static_cast<const GameObject*>(body)) << what;
    EXPECT_EQ(vertex->m_vertexIndex, LAMP_VERTEX) << what;
    const aiScene* imported = drone.GetModel()->GetScene();
    ASSERT_NE(imported, nullptr) << what;
    // Index 4500 exists only if the mesh has at least 4501 vertices.
    ASSERT_GT(imported->mMeshes[0]->mNumVertices, static_cast<unsigned>(LAMP_VERTEX)) << what;
    const aiVector3D& bind = imported->mMeshes[0]->mVertices[LAMP_VERTEX];
    EXPECT_EQ(glm::vec3(vertex->m_vertexPosition), glm::vec3(bind.x, bind.y, bind.z)) << what;
    EXPECT_EQ(spotlight.m_position, glm::vec3(0.0f)) << what << ": on the vertex itself";
}

std::vector<EditorRow> JoinRows(std::vector<EditorRow> head, const std::vector<EditorRow>& middle,
                                const std::vector<EditorRow>& tail)
{
    // head is the function's own copy, so growing it leaves the caller's list alone.
    head.insert(head.end(), middle.begin(), middle.end());
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

} // namespace tav
