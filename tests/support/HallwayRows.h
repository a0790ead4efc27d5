#pragma once

#include "tests/support/Nearness.h"

#include "tests/support/LightRows.h"
#include "tests/support/SceneTables.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav
{

class GameObject;
class SmokeParticleSystem;

// What the tables of the hallway scenes with the drone (World, Door) check alike.

/// The translation of the object's world matrix.
glm::vec3 WorldPosition(const GameObject& object);
/// The drone's bob at scene time t for a scene started at loop time start: 0.1 sin(pi elapsed).
glm::vec3 DroneBob(double start, double t);

/// The ceiling light of the hallway at that world position (colours and falloff typed in).
LightRow CeilingLightRow(const glm::vec3& position);
/// The drone's flash light (its position rides on the drone).
LightRow FlashLightRow();

/// Expects the passes of a scene that draws the drone in the hallway set: SSAO, mirror, heat
/// mask, shadow map and the main pass's drone, start-room and set groups, with both smoke systems
/// in the mirror.
template <class Scene> void ExpectDroneInHallwayPasses(const Scene& scene)
{
    const TimeWindow always = TimeWindow::Always();
    const std::vector<ModelRow> drone = {{"drone", always}};
    const std::vector<ModelRow> set = {
        {"hallway", always}, {"startRaum", always}, {"bigDoor", always}, {"smallDoor", always}};
    const std::vector<SmokeParticleSystem*> bothSmokes = {const_cast<SmokeParticleSystem*>(&scene.GetSmoke1()),
                                                          const_cast<SmokeParticleSystem*>(&scene.GetSmoke2())};

    ExpectModelList(scene.GetSsaoPass().GetSkinned(), drone, "SSAO skinned");
    ExpectModelList(scene.GetSsaoPass().GetStatics(), set, "SSAO statics");

    EXPECT_EQ(CatalogueName(scene.GetMirrorPass().GetWindows()), "hallway windows");
    ExpectModelList(scene.GetMirrorPass().GetSkinned(), drone, "mirror skinned");
    ExpectModelList(scene.GetMirrorPass().GetStatics(), set, "mirror statics");
    EXPECT_EQ(scene.GetMirrorPass().GetSmoke(), bothSmokes);

    EXPECT_EQ(CatalogueName(scene.GetHeatMaskPass().GetSphere()), "sphere");
    ExpectModelList(scene.GetHeatMaskPass().GetStaticOccluders(), {{"hallway", always}}, "heat-mask statics");
    ExpectModelList(scene.GetHeatMaskPass().GetSkinnedOccluders(), drone, "heat-mask skinned");

    EXPECT_FLOAT_EQ(scene.GetShadowPass().GetOffsetFactor(), 0.5f);
    EXPECT_FLOAT_EQ(scene.GetShadowPass().GetOffsetUnits(), 1.1f);
    ExpectModelList(scene.GetShadowPass().GetSkinned(), drone, "shadow skinned");
    ExpectModelList(scene.GetShadowPass().GetStatics(), set, "shadow statics");

    EXPECT_EQ(scene.GetDronePass().GetProgram(), "blinnphong animation");
    EXPECT_EQ(scene.GetDronePass().GetNormalMappedProgram(), "");
    ExpectModelList(scene.GetDronePass().GetModels(), drone, "main pass, drone");
    EXPECT_EQ(scene.GetStartRoomPass().GetProgram(), "blinnphong");
    EXPECT_EQ(scene.GetStartRoomPass().GetNormalMappedProgram(), "");
    ExpectModelList(scene.GetStartRoomPass().GetModels(), {{"startRaum", always}}, "main pass, start room");
    EXPECT_EQ(scene.GetSetPass().GetProgram(), "blinnphong");
    EXPECT_EQ(scene.GetSetPass().GetNormalMappedProgram(), "blinnphong nm");
    ExpectModelList(scene.GetSetPass().GetModels(), {{"hallway", always}, {"bigDoor", always}, {"smallDoor", always}},
                    "main pass, hallway and doors");

    EXPECT_EQ(CatalogueName(scene.GetWindowPass().GetWindows()), "hallway windows");
    EXPECT_EQ(scene.GetParticlePass().GetSmokeProgram(), "smoke particles");
    EXPECT_EQ(scene.GetParticlePass().GetSmoke(), bothSmokes);
    // The dust is filled but never drawn.
    EXPECT_EQ(scene.GetParticlePass().GetDust(), nullptr);
}

} // namespace tav
