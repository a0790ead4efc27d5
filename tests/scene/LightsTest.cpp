/*
 * Checks the lights and the LightData block without an OpenGL context: shadow cameras are built
 * with a null render texture, and their projection settings are examined. Lights are GameObjects,
 * so their placement and look direction come from the same transforms and parent links. LightData
 * gathers them: an Add call writes the light's world placement and parameters into the next entry
 * of its kind and raises that kind's count, up to eight. Shadow slots are filled apart from that
 * and stay disabled when the light has no shadow camera.
 */
#include "scene/DirectionalLight.h"
#include "scene/LightData.h"
#include "scene/PositionalLight.h"
#include "scene/ShadowCamera.h"
#include "scene/Spotlight.h"

#include "engine/LogCapture.h"
#include "tests/scene/SceneTestUtils.h"

#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <memory>
#include <vector>

namespace tav
{
namespace
{

using test::MatNear;
using test::VecNear;

TEST(Lights, KindsAnswerTheirTypes)
{
    DirectionalLight sun(0.8f, 0.5f, {0.0f, -1.0f, 0.0f});
    PositionalLight bulb(1.0f, 1.0f, 0.1f, 0.01f);
    Spotlight spot(1.0f, 1.0f, 0.01f, 0.0001f, 0.96f, 0.02f);
    EXPECT_EQ(sun.GetType(), GameObjectType_DirectionalLight);
    EXPECT_EQ(bulb.GetType(), GameObjectType_PositionalLight);
    EXPECT_EQ(spot.GetType(), GameObjectType_Spotlight);
    EXPECT_TRUE(VecNear(sun.m_diffuse, glm::vec3(0.8f)));
    EXPECT_TRUE(VecNear(sun.m_specular, glm::vec3(0.5f)));
    EXPECT_FLOAT_EQ(spot.m_cosCutoff, 0.96f);
    EXPECT_FLOAT_EQ(spot.m_cosCutoffWidth, 0.02f);
}

TEST(Lights, DirectionalLightLooksAlongItsDirection)
{
    // Vectors of different lengths, with straight down among them: no horizontal part is left
    // there to take a yaw from, yet the look direction has to come out right.
    for (glm::vec3 direction : {glm::vec3(0, -1, 0), glm::vec3(1, -1, 0.5f), glm::vec3(-2, -0.3f, -1)})
    {
        DirectionalLight sun(1.0f, 1.0f, direction);
        EXPECT_TRUE(VecNear(sun.GetLookDirection(), glm::normalize(direction), 1e-5f));
    }
}

TEST(Lights, ShadowProjectionsPerKind)
{
    DirectionalLight sun(1.0f, 1.0f, {0.0f, -1.0f, 0.0f});
    ShadowCamera ortho(nullptr);
    sun.SetupShadowCamera(&ortho);
    EXPECT_EQ(ortho.m_projectionType, ProjectionType_Orthographic);
    EXPECT_TRUE(MatNear(ortho.m_projection, glm::ortho(-30.0f, 30.0f, -15.0f, 15.0f, 5.0f, 200.0f)));

    PositionalLight bulb(1.0f, 1.0f, 0.0f, 0.0f);
    ShadowCamera wide(nullptr);
    bulb.SetupShadowCamera(&wide);
    glm::mat4 sixty = glm::perspective(glm::radians(60.0f), 1.0f, 3.0f, 100.0f);
    EXPECT_TRUE(MatNear(wide.m_projection, sixty));
    wide.UpdateProjection(); // hand-set: kept
    EXPECT_TRUE(MatNear(wide.m_projection, sixty));
    // The field of view stays 0 because this projection was set directly. A perspective rebuilt
    // from 0 degrees would divide by tan(0), so UpdateProjection has to leave the matrix alone.
    EXPECT_EQ(wide.m_fovY, 0.0f);

    Spotlight spot(1.0f, 1.0f, 0.0f, 0.0f, 0.96f, 0.02f);
    ShadowCamera cone(nullptr);
    spot.SetupShadowCamera(&cone);
    // acos(0.96) is 16.26 degrees, so the full cone is 32.52; the expected 37.40 is 1.15 times
    // that, which leaves a margin around the lit cone.
    EXPECT_NEAR(cone.m_fovY, 37.40f, 0.005f);
    EXPECT_EQ(cone.m_projectionType, ProjectionType_Perspective);
    EXPECT_TRUE(MatNear(cone.m_projection, glm::perspective(glm::radians(cone.m_fovY), 1.0f, 3.0f, 100.0f)));
    // The cut-off is read when a shadow camera is set up: a later change reaches the camera with
    // the next setup, and the projection follows its field of view when it is rebuilt.
    spot.m_cosCutoff = 0.5f;
    spot.SetupShadowCamera(&cone);
    EXPECT_NEAR(cone.m_fovY, Spotlight::ShadowFieldOfView(0.5f), 1e-4f);
    // The same margin holds here: acos(0.5) is 60 degrees, the full cone is 120, and 120 * 1.15 =
    // 138.
    EXPECT_NEAR(cone.m_fovY, 138.0f, 0.005f);
    EXPECT_TRUE(MatNear(cone.m_projection, glm::perspective(glm::radians(138.0f), 1.0f, 3.0f, 100.0f), 1e-4f));
    cone.m_fovY = 50.0f;
    cone.UpdateProjection();
    EXPECT_TRUE(MatNear(cone.m_projection, glm::perspective(glm::radians(50.0f), 1.0f, 3.0f, 100.0f)));
}

TEST(LightData, NinthLightOfAKindIsRefusedWithOneWarning)
{
    // One row per kind of light lets the three add functions run through the same steps; each row
    // brings its own getter because each kind has its own counter.
    struct Kind
    {
        const char* message;
        std::function<void(LightData&)> add;
        std::function<uint32_t(const LightData&)> count;
    };
    DirectionalLight sun(1.0f, 1.0f, {0.0f, -1.0f, 0.0f});
    PositionalLight bulb(1.0f, 1.0f, 0.1f, 0.01f);
    Spotlight spot(1.0f, 1.0f, 0.1f, 0.01f, 0.9f, 0.02f);
    const Kind kinds[] = {
        {"Can't add the directional light, there are already 8 directional lights, which is max.",
         [&](LightData& d) { d.AddDirectionalLight(&sun); }, [](const LightData& d) { return d.m_numDirLights; }},
        {"Can't add the positional light, there are already 8 positional lights, which is max.",
         [&](LightData& d) { d.AddPositionalLight(&bulb); }, [](const LightData& d) { return d.m_numPosLights; }},
        {"Can't add the spotlight, there are already 8 spotlights, which is max.",
         [&](LightData& d) { d.AddSpotlight(&spot); }, [](const LightData& d) { return d.m_numSpotLights; }},
    };
    for (const Kind& kind : kinds)
    {
        LightData data;
        LogCapture log;
        // The same light goes in nine times: duplicates are not rejected, and each accepted add
        // takes an entry. Calls one to eight fill entries 0 to 7; the ninth logs the warning and
        // leaves the count at 8.
        for (int i = 0; i < 9; ++i)
            kind.add(data);
        EXPECT_EQ(kind.count(data), 8u);
        EXPECT_EQ(log.Count(LOG_WARNING), 1u) << log.Text();
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0], std::string("WARNING: ") + kind.message);
    }
}

TEST(LightData, EntriesCarryWorldPlacementAndParameters)
{
    GameObject rig;
    // The shifted and turned parent makes local and world placement differ, so an entry filled
    // from a light's own m_position would be caught.
    rig.SetPosition({10.0f, 0.0f, 0.0f});
    rig.RotateY(90.0f);
    Spotlight spot(0.7f, 0.3f, 0.01f, 0.0001f, 0.96f, 0.02f);
    AttachGameObject(&rig, &spot);
    spot.SetPosition({0.0f, 2.0f, 1.0f});
    spot.LookAlong({0.0f, -1.0f, -1.0f});
    // The values differ in each channel and between the two colours, so swapped channels or
    // mixed-up diffuse and specular would show.
    PositionalLight bulb(glm::vec3(1.0f, 0.5f, 0.25f), glm::vec3(0.1f, 0.2f, 0.3f), 0.5f, 0.05f);
    AttachGameObject(&rig, &bulb);
    bulb.SetPosition({1.0f, 0.0f, 0.0f});
    DirectionalLight sun(0.9f, 0.4f, {1.0f, -1.0f, 0.0f});

    LightData data;
    data.AddPositionalLight(&bulb);
    data.AddSpotlight(&spot);
    data.AddDirectionalLight(&sun);

    EXPECT_TRUE(VecNear(data.m_spotLightPosition[0], spot.GetWorldPosition()));
    // The rig's quarter turn about Y takes the local (0, 2, 1) to (1, 2, 0); adding (10, 0, 0)
    // gives (11, 2, 0).
    EXPECT_TRUE(VecNear(data.m_spotLightPosition[0], {11.0f, 2.0f, 0.0f}));
    EXPECT_TRUE(VecNear(data.m_spotLightDirection[0], spot.GetLookDirection()));
    EXPECT_FLOAT_EQ(data.m_spotLightCosCutoff[0], 0.96f);
    EXPECT_FLOAT_EQ(data.m_spotLightCosCutoffWidth[0], 0.02f);
    EXPECT_FLOAT_EQ(data.m_spotLightLinearAttenuation[0], 0.01f);
    EXPECT_FLOAT_EQ(data.m_spotLightQuadraticAttenuation[0], 0.0001f);
    EXPECT_TRUE(VecNear(data.m_spotLightDiffuseColor[0], glm::vec3(0.7f)));
    EXPECT_TRUE(VecNear(data.m_spotLightSpecularColor[0], glm::vec3(0.3f)));

    // The local (1, 0, 0) turns to (0, 0, -1) and moves with the rig to (10, 0, -1).
    EXPECT_TRUE(VecNear(data.m_posLightPosition[0], {10.0f, 0.0f, -1.0f}));
    EXPECT_TRUE(VecNear(data.m_posLightDiffuseColor[0], {1.0f, 0.5f, 0.25f}));
    EXPECT_TRUE(VecNear(data.m_posLightSpecularColor[0], {0.1f, 0.2f, 0.3f}));
    EXPECT_FLOAT_EQ(data.m_posLightLinearAttenuation[0], 0.5f);
    EXPECT_FLOAT_EQ(data.m_posLightQuadraticAttenuation[0], 0.05f);

    // The light was made with a direction of length 1.41; the entry holds it at unit length.
    EXPECT_TRUE(VecNear(data.m_dirLightDirection[0], glm::normalize(glm::vec3(1.0f, -1.0f, 0.0f))));
    EXPECT_TRUE(VecNear(data.m_dirLightDiffuseColor[0], glm::vec3(0.9f)));
    EXPECT_EQ(data.m_numDirLights, 1u);
    EXPECT_EQ(data.m_numPosLights, 1u);
    EXPECT_EQ(data.m_numSpotLights, 1u);
}

TEST(LightData, NewBlockIsEmptyWithDisabledSlots)
{
    LightData data;
    EXPECT_EQ(data.m_numDirLights + data.m_numPosLights + data.m_numSpotLights, 0u);
    for (const ShadowSlot* slot : {&data.m_dirLightShadow, &data.m_spotLightShadow0, &data.m_spotLightShadow1})
    {
        EXPECT_EQ(slot->m_enabled, 0);
        EXPECT_TRUE(MatNear(slot->m_textureMatrix, glm::mat4(1.0f)));
        // 0 names no texture object in OpenGL, so an unfilled slot refers to none.
        EXPECT_EQ(slot->m_depthTexture, 0u);
        EXPECT_EQ(slot->m_texelSize, glm::vec2(0.0f));
    }
}

TEST(LightData, ShadowSlotOfALightWithoutShadowCameraStaysDisabled)
{
    DirectionalLight sun(1.0f, 1.0f, {0.0f, -1.0f, 0.0f});
    Spotlight spot(1.0f, 1.0f, 0.0f, 0.0f, 0.9f, 0.02f);
    LightData data;
    LogCapture log;
    data.SetDirectionalLightShadow(&sun);
    data.SetSpotlightShadow0(&spot);
    data.SetSpotlightShadow1(&spot);
    data.SetSpotlightShadows(&spot);
    EXPECT_EQ(data.m_dirLightShadow.m_enabled, 0);
    EXPECT_EQ(data.m_spotLightShadow0.m_enabled, 0);
    EXPECT_EQ(data.m_spotLightShadow1.m_enabled, 0);
    // Four calls give four warnings: SetSpotlightShadows covers both slots but warns once.
    EXPECT_EQ(log.Count(LOG_WARNING), 4u) << log.Text();
}

} // namespace
} // namespace tav
