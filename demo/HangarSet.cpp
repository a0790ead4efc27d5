/*
 * Supplies light values, smoke settings and poses for the hangar scenes and writes them into
 * objects the caller owns. The flash light goes through two stages: PlaceHangarFlashLight hangs it
 * in the set, and MountHangarFlashLight later hands it to the drone and gives it a new position
 * there. The drone's spotlight is mounted through MountOnDroneLamp, and the returned vertex
 * belongs to the caller.
 */
#include "demo/HangarSet.h"

#include "assets/Material.h"
#include "assets/ResourceManager.h"
#include "demo/DroneRig.h"
#include "demo/SceneObjects.h"
#include "effects/DustParticleSystem.h"
#include "effects/SmokeParticleSystem.h"
#include "scene/GameModel.h"
#include "scene/GameVertex.h"
#include "scene/ShadowCamera.h"

namespace tav
{

// The cone's cosine of 0.777 is a half angle of about 39 degrees; the drone's 0.9 below is about
// 26 degrees.
const SpotlightValues HANGAR_MAIN_LIGHT = {1.0f, 1.0f, 0.004638f, 0.000576f, 0.777f, 0.1f};
const SpotlightValues HANGAR_DRONE_SPOTLIGHT = {1.0f, 1.0f, 0.01f, 0.0001f, 0.9f, 0.02f};

Spotlight MakeLight(const SpotlightValues& values)
{
    return Spotlight(values.diffuse, values.specular, values.linearAttenuation, values.quadraticAttenuation,
                     values.cosCutoff, values.cosCutoffWidth);
}

void SetUpHangarMainLight(Spotlight& mainLight)
{
    if (ShadowCamera* camera = mainLight.CreateShadowCamera(HANGAR_SHADOW_MAP_SIZE, HANGAR_SHADOW_MAP_SIZE))
    {
        // The projection is rebuilt after each of the two planes.
        camera->m_zNear = 5.0f;
        camera->UpdateProjection();
        camera->m_zFar = 140.0f;
        // Takes in the far plane, which was set after the first rebuild.
        camera->UpdateProjection();
    }
    mainLight.SetPosition(glm::vec3(-86.431114f, 16.396275f, 89.6354f));
    mainLight.SetRotation(RotationFromColumns(glm::vec3(0.11827f, -0.005974f, 0.992958f),
                                              glm::vec3(0.202984f, 0.979014f, -0.018287f),
                                              glm::vec3(-0.972008f, 0.203721f, 0.117001f)));
}

void PlaceHangarFlashLight(PositionalLight& flashLight)
{
    // The same place as the last of the hallway's ceiling lights.
    flashLight.SetPosition(glm::vec3(28.665071f, 8.473698f, -13.206421f));
}

void MountHangarFlashLight(GameModel& drone, PositionalLight& flashLight)
{
    // Once attached, the light takes its position relative to the drone, so the world position it
    // had before must be replaced.
    AttachGameObject(&drone, &flashLight);
    flashLight.SetPosition(glm::vec3(-0.27809143f, 2.753055f, 0.89198685f));
}

std::unique_ptr<GameVertex> MountHangarDroneSpotlight(const char* sceneName, GameModel* drone, Spotlight& spotlight)
{
    std::unique_ptr<GameVertex> lamp = MountOnDroneLamp(sceneName, drone, spotlight);
    // Set whether or not a lamp was found, so the spotlight has the same rotation in both cases.
    spotlight.SetRotation(RotationFromColumns(glm::vec3(0.986304f, 0.035278f, 0.161129f),
                                              glm::vec3(0.01654f, 0.950782f, -0.30941f),
                                              glm::vec3(-0.164115f, 0.307837f, 0.937176f)));
    return lamp;
}

SceneBase::SmokeSettings HangarSmoke1()
{
    // Size 0.4 growing 2.5, 40 particles, start alpha 0.5, lifetimes 7.5 to 9 s.
    return {0.4f, 2.5f, 40, 0.5f, 7.5f, 9.0f};
}

SceneBase::SmokeSettings HangarSmoke2()
{
    return {0.2f, 2.2f, 30, 0.35f, 7.0f, 8.0f};
}

void PlaceHangarSmoke(SmokeParticleSystem& smoke1, SmokeParticleSystem& smoke2)
{
    // The plume may have no material; it then keeps its look and is still placed.
    if (smoke1.GetMaterial())
        smoke1.GetMaterial()->m_emissiveColor = glm::vec3(0.03f);
    smoke1.SetPosition(glm::vec3(-8.427594f, 0.246278f, 22.612965f));
    smoke1.SetRotation(RotationFromColumns(glm::vec3(0.697172f, 0.00016f, 0.716918f),
                                           glm::vec3(0.19087f, 0.963857f, -0.185828f),
                                           glm::vec3(-0.691043f, 0.266393f, 0.671938f)));
    smoke2.SetPosition(glm::vec3(-12.72611f, 3.617537f, 42.88716f));
    smoke2.SetRotation(RotationFromColumns(glm::vec3(0.09755f, 0.0f, 0.995233f),
                                           glm::vec3(0.122672f, 0.992374f, -0.012024f),
                                           glm::vec3(-0.987646f, 0.12326f, 0.096807f)));
}

void FillHangarDust(DustParticleSystem& dust)
{
    // With the uniform distribution the two numbers are the lower and upper limit, unlike the mean
    // and deviation used for the hallway: x runs from -78 to 19.
    dust.RandomizeX(-78.0f, 19.0f, DustParticleSystem::Distribution_Uniform);
    dust.RandomizeY(-5.0f, 30.0f, DustParticleSystem::Distribution_Uniform);
    dust.RandomizeZ(44.0f, 140.0f, DustParticleSystem::Distribution_Uniform);
    dust.RandomizeScalar2(0.3f, 0.8f);
    dust.RandomizeScalar1(0.008f, 0.03f);
    dust.SetTexture(ResourceManager::GetInstance().GetTexture("Steam A"));
    dust.CreateBuffers();
}

} // namespace tav
