#pragma once

#include "demo/SceneObjects.h"

#include <cstdint>
#include <memory>

namespace tav
{

class GameModel;
class GameObject;
class GameVertex;

// What rides on the drone in the scenes that fly it: the spotlight on its lamp vertex, the flash
// light's colours and the heat sphere.

/// The lamp at the front of the drone's main body, on which a spotlight rides: this vertex of
/// the drone's first mesh.
constexpr int32_t DRONE_LAMP_VERTEX = 4500;

/// Whether the drone's first mesh is skinned and holds the lamp vertex.
bool HasDroneLamp(const GameModel& drone);

/// A GameVertex on the drone's lamp with light attached to it, so the light follows the skinned
/// vertex exactly. Null when there is no drone; null with one ERROR naming the scene when the
/// drone has no skinned lamp vertex (the light then hangs where it is, on nothing).
std::unique_ptr<GameVertex> MountOnDroneLamp(const char* sceneName, GameModel* drone, GameObject& light);

/// The drone's flash light, at its place on the drone in the hallway scenes.
extern const PositionalLightRow DRONE_FLASH_LIGHT;

/// The heat sphere's scale and placement, local to the drone it rides on.
void PlaceHeatSphere(GameModel& sphere);

} // namespace tav
