#pragma once

#include "demo/SceneBase.h"
#include "scene/PositionalLight.h"
#include "scene/Spotlight.h"

#include <glm/glm.hpp>

#include <memory>

namespace tav
{

class DustParticleSystem;
class GameModel;
class GameVertex;
class SmokeParticleSystem;

// What the two hangar scenes (the impossible room and Tav) set up alike: the main light and the
// drone's lights as rows of a table, the two smoke plumes, the dust over the hangar and the heat
// sphere on the drone.

/// Both hangar scenes' shadow maps are this wide and high.
constexpr int HANGAR_SHADOW_MAP_SIZE = 1024;

/// A spotlight's grey levels, falloff and cone (cosine of its half angle, width of its soft edge).
struct SpotlightValues
{
    float diffuse;
    float specular;
    float linearAttenuation;
    float quadraticAttenuation;
    float cosCutoff;
    float cosCutoffWidth;
};

/// The hangar's large spotlight ("Main Light"), which lights the set for the whole scene.
extern const SpotlightValues HANGAR_MAIN_LIGHT;
/// The spotlight that rides on the drone's lamp.
extern const SpotlightValues HANGAR_DRONE_SPOTLIGHT;

Spotlight MakeLight(const SpotlightValues& values);

/// The main light's shadow camera (near plane 5, far plane 140), its place and its turn.
void SetUpHangarMainLight(Spotlight& mainLight);
/// Where the flash light hangs until the drone carries it.
void PlaceHangarFlashLight(PositionalLight& flashLight);
/// Attaches the flash light to the drone, just above its body.
void MountHangarFlashLight(GameModel& drone, PositionalLight& flashLight);
/// The drone's spotlight on its lamp (see MountOnDroneLamp), turned to look ahead and a little
/// down; null, as there, without the lamp.
std::unique_ptr<GameVertex> MountHangarDroneSpotlight(const char* sceneName, GameModel* drone, Spotlight& spotlight);

/// The two smoke plumes' constructor values.
SceneBase::SmokeSettings HangarSmoke1();
SceneBase::SmokeSettings HangarSmoke2();
/// The plumes by the hangar's entrance; the first glows faintly.
void PlaceHangarSmoke(SmokeParticleSystem& smoke1, SmokeParticleSystem& smoke2);
/// Fills the dust cloud over the hangar (uniform in a box; sizes and speeds uniform), gives it
/// "Steam A" and uploads it.
void FillHangarDust(DustParticleSystem& dust);

} // namespace tav
