/*
 * Holds the fixed placement of what the drone carries and mounts a light on one vertex of its
 * skin. MountOnDroneLamp lets HasDroneLamp check the model first, so a GameVertex is made just for
 * a vertex that exists.
 */
#include "demo/DroneRig.h"

#include "assets/Model.h"
#include "engine/Log.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/GameVertex.h"

namespace tav
{

const PositionalLightRow DRONE_FLASH_LIGHT = {
    {0.6f, 0.0f, 0.0f}, {0.0f, 0.6f, 0.0f}, 0.7f, 1.0f, {-0.278091f, 2.753055f, 0.891987f}};

bool HasDroneLamp(const GameModel& drone)
{
    const GameMesh* body = drone.GetGameMesh(0);
    const std::shared_ptr<Model>& model = drone.GetModel();
    // The negative index must be ruled out before the cast below, which would turn it into a huge
    // unsigned number.
    if (!body || !body->HasBoneMatrices() || !model || body->m_meshIndex < 0)
        return false;
    // A mesh of 4500 vertices fails, one of 4501 passes.
    return static_cast<uint32_t>(DRONE_LAMP_VERTEX) <
           model->GetImportedVertexCount(static_cast<uint32_t>(body->m_meshIndex));
}

std::unique_ptr<GameVertex> MountOnDroneLamp(const char* sceneName, GameModel* drone, GameObject& light)
{
    if (!drone)
        return nullptr;
    if (!HasDroneLamp(*drone))
    {
        LogError("%s: the drone has no skinned vertex %d in its first mesh; its spotlight rides on nothing", sceneName,
                 DRONE_LAMP_VERTEX);
        return nullptr;
    }
    auto lamp = std::make_unique<GameVertex>(drone->GetGameMesh(0), DRONE_LAMP_VERTEX);
    AttachGameObject(lamp.get(), &light);
    return lamp;
}

void PlaceHeatSphere(GameModel& sphere)
{
    // Adds up to a scale of (2.8, 3.3, 2.8).
    sphere.SetScale(glm::vec3(1.0f) + glm::vec3(1.8f, 2.3f, 1.8f));
    sphere.SetPosition(glm::vec3(0.0f, 2.147913f, 1.882297f));
    sphere.SetRotation(RotationFromColumns(glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f, 0.800993f, 0.598669f),
                                           glm::vec3(0.0f, -0.598669f, 0.800993f)));
}

} // namespace tav
