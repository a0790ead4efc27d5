#pragma once

#include "demo/SceneObjects.h"
#include "demo/passes/SceneTargets.h"
#include "scene/PositionalLight.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <memory>

namespace tav
{

class DirectionalLight;
class DustParticleSystem;
class GameModel;
class PlanarMirror;
class SmokeParticleSystem;

// What the three hallway scenes (World, Door, Credits) set up alike: the sun over the hallway
// and its shadow camera, the two smoke plumes, the dust ranges, the ceiling lights and the
// planar mirror of the hallway windows (what rides on the drone is in DroneRig).

constexpr size_t HALLWAY_CEILING_LIGHT_COUNT = 5;
/// The ceiling lamps along the hallway, from the start room's end to the doors.
extern const PositionalLightRow HALLWAY_CEILING_LIGHTS[HALLWAY_CEILING_LIGHT_COUNT];

/// The sun over the hallway: its 1024 x 1024 orthographic shadow camera (named
/// "dirLight ShadowCamera(0)"), its position and its rotation, which replaces the direction it was
/// built with. Its colours are the scene's own.
void SetUpHallwaySun(DirectionalLight& sun);

/// The two smoke plumes of the hallway: smoke1 by the start room, smoke2 halfway down.
void PlaceHallwaySmoke(SmokeParticleSystem& smoke1, SmokeParticleSystem& smoke2);

/// Fills the dust cloud over the hallway (normal in x, y, z about the origin with deviations 50,
/// 40 and 30; sizes and speeds uniform), gives it "Steam A" and uploads it.
void FillHallwayDust(DustParticleSystem& dust);

/// The planar mirror of the "hallway windows" meshes: the plane through vertex 0 of mesh 0, vertex
/// 2 of mesh 1 and vertex 1 of mesh 2. Null when there are no windows; null with one WARNING naming
/// the scene when the model has fewer than three meshes; null when the three points lie on one
/// line (the plane's own WARNING says so).
std::shared_ptr<PlanarMirror> MirrorFromWindows(const char* sceneName, GameModel* windows);

/// The render targets of a hallway scene: scene, mirror, normal-depth, SSAO and blur, then the
/// scene's own last one (the heat mask or the cube map, made with cube). Without a mirror the
/// panes show the mirror target's clear colour, never stale memory: the target is cleared once.
void CreateHallwayTargets(SceneTargets& targets, SceneTarget own, const std::shared_ptr<PlanarMirror>& mirror,
                          const CubeMapSettings& cube = CubeMapSettings());

} // namespace tav
