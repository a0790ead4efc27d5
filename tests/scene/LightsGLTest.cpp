/*
 * Follows shadow maps from their creation to the slots of a LightData block, with OpenGL available
 * because the maps are real textures. A light creates ShadowCamera children, each with a render
 * texture; LightData then takes a camera's depth texture, texel size, matrix and depth planes into
 * a shadow slot. Slots are filled separately from the list of lights, so GetSpotlightShadowFor has
 * to match the two by light, in whichever order they were given. The last tests cover cameras that
 * lack a depth texture or a render texture.
 */
#include "scene/DirectionalLight.h"
#include "scene/LightData.h"
#include "scene/ShadowCamera.h"
#include "scene/Spotlight.h"

#include "assets/RenderTexture.h"
#include "engine/LogCapture.h"
#include "tests/scene/SceneTestUtils.h"
#include "tests/support/GLTestContext.h"

#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <vector>

namespace tav
{
namespace
{

using test::MatNear;
using test::VecNear;

class LightsGLTest : public GLTest
{
};

TEST_F(LightsGLTest, ShadowCamerasAreChildrenInCreationOrder)
{
    DirectionalLight sun(1.0f, 1.0f, {0.0f, -1.0f, 0.0f});
    sun.SetPosition({3.0f, 20.0f, -4.0f});
    ShadowCamera* first = sun.CreateShadowCamera(256, 256);
    ShadowCamera* second = sun.CreateShadowCamera(128, 64);
    ASSERT_EQ(sun.GetShadowCameraCount(), 2u);
    EXPECT_EQ(sun.GetShadowCamera(0), first);
    EXPECT_EQ(sun.GetShadowCamera(1), second);
    EXPECT_EQ(sun.GetShadowCamera(2), nullptr);
    ASSERT_EQ(sun.GetChildren().size(), 2u);
    EXPECT_EQ(sun.GetChildren()[0], first);
    EXPECT_EQ(first->GetParent(), &sun);
    EXPECT_EQ(second->GetParent(), &sun);
    EXPECT_EQ(first->GetType(), GameObjectType_ShadowCamera);
    ASSERT_NE(first->GetRenderTexture(), nullptr);
    EXPECT_NE(first->GetDepthTexture(), 0u);
    EXPECT_EQ(first->GetRenderTexture()->GetWidth(), 256);
    // The box is 60 units wide, 30 high and reaches from 5 to 200. It does not take its shape from
    // the map, which is square here.
    EXPECT_TRUE(MatNear(first->m_projection, glm::ortho(-30.0f, 30.0f, -15.0f, 15.0f, 5.0f, 200.0f)));

    // The camera rides on the light: same place, same look.
    EXPECT_TRUE(VecNear(first->GetWorldPosition(), {3.0f, 20.0f, -4.0f}));
    EXPECT_TRUE(VecNear(first->GetLookDirection(), {0.0f, -1.0f, 0.0f}, 1e-5f));
    glm::vec3 eye(3.0f, 20.0f, -4.0f);
    // The light looks straight down, where a fixed up vector of +Y would be parallel to the view
    // and leave lookAt without a right vector. The camera's own up direction is perpendicular to
    // its look, so it works for any direction.
    EXPECT_TRUE(
        MatNear(first->GetViewMatrix(), glm::lookAt(eye, eye + glm::vec3(0, -1, 0), first->GetUpDirection()), 1e-5f));
    // Read right to left: world to camera, camera to clip space, then clip space to lookup
    // coordinates.
    EXPECT_TRUE(MatNear(first->GetTextureMatrix(),
                        ShadowCamera::GetShadowLookupMatrix() * first->m_projection * first->GetViewMatrix()));
}

TEST_F(LightsGLTest, NewShadowMapsStartAtTheFarDepth)
{
    DirectionalLight sun(1.0f, 1.0f, {0.0f, -1.0f, 0.0f});
    ShadowCamera* camera = sun.CreateShadowCamera(16, 8);
    ASSERT_NE(camera->GetDepthTexture(), 0u);
    // Filled with 0, so a read that delivered nothing cannot pass for the expected 1.
    std::vector<float> depth(16 * 8, 0.0f);
    glBindTexture(GL_TEXTURE_2D, camera->GetDepthTexture());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    // 1.0 is the far end of the default depth range, so a map that has not been drawn into yet
    // holds nothing nearer than the far plane.
    for (float d : depth)
        ASSERT_EQ(d, 1.0f);
    // -1 is no framebuffer name, so the 0 below has to come from the query. That 0 is the default
    // framebuffer: creating a map must not leave its own target bound, or later drawing would go
    // there.
    GLint frameBuffer = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frameBuffer);
    EXPECT_EQ(frameBuffer, 0);
}

TEST_F(LightsGLTest, ShadowSlotsAreFilledFromTheShadowCameras)
{
    DirectionalLight sun(1.0f, 1.0f, {0.3f, -1.0f, 0.2f});
    ShadowCamera* sunCamera = sun.CreateShadowCamera(2048, 1024);
    LightData data;
    data.SetDirectionalLightShadow(&sun);
    EXPECT_EQ(data.m_dirLightShadow.m_enabled, 1);
    EXPECT_EQ(data.m_dirLightShadow.m_depthTexture, sunCamera->GetRenderTexture()->GetDepthTexture());
    // These are 1 / 2048 and 1 / 1024. Powers of two have exact reciprocals in float, so exact
    // comparison works.
    EXPECT_EQ(data.m_dirLightShadow.m_texelSize, glm::vec2(0.00048828125f, 0.0009765625f));
    EXPECT_TRUE(MatNear(data.m_dirLightShadow.m_textureMatrix, sunCamera->GetTextureMatrix()));

    Spotlight single(1.0f, 1.0f, 0.0f, 0.0f, 0.96f, 0.02f);
    single.CreateShadowCamera(64, 64);
    LightData one;
    one.SetSpotlightShadows(&single);
    EXPECT_EQ(one.m_spotLightShadow0.m_enabled, 1);
    EXPECT_EQ(one.m_spotLightShadow1.m_enabled, 0);

    Spotlight twin(1.0f, 1.0f, 0.0f, 0.0f, 0.9f, 0.02f);
    twin.CreateShadowCamera(64, 64);
    ShadowCamera* back = twin.CreateShadowCamera(32, 32);
    EXPECT_NEAR(back->m_fovY, Spotlight::ShadowFieldOfView(0.9f), 1e-5f);
    LightData two;
    // The light's two cameras go to the slots in creation order: the 32 x 32 one, made second,
    // lands in slot 1.
    two.SetSpotlightShadows(&twin);
    EXPECT_EQ(two.m_spotLightShadow0.m_enabled, 1);
    EXPECT_EQ(two.m_spotLightShadow1.m_enabled, 1);
    EXPECT_EQ(two.m_spotLightShadow1.m_depthTexture, back->GetRenderTexture()->GetDepthTexture());
    EXPECT_EQ(two.m_spotLightShadow1.m_texelSize, glm::vec2(1.0f / 32.0f));

    // Slot 1 from a second spotlight takes that light's first camera.
    LightData mixed;
    mixed.SetSpotlightShadow0(&twin);
    mixed.SetSpotlightShadow1(&single);
    EXPECT_EQ(mixed.m_spotLightShadow1.m_depthTexture, single.GetShadowCamera(0)->GetDepthTexture());
}

TEST_F(LightsGLTest, EachSpotSlotShadowsTheLightItWasFilledFrom)
{
    Spotlight a(1.0f, 1.0f, 0.0f, 0.0f, 0.96f, 0.02f);
    Spotlight b(1.0f, 1.0f, 0.0f, 0.0f, 0.96f, 0.02f);
    Spotlight flash(1.0f, 1.0f, 0.0f, 0.0f, 0.96f, 0.02f); // no shadow of its own
    Spotlight twin(1.0f, 1.0f, 0.0f, 0.0f, 0.9f, 0.02f);
    for (Spotlight* light : {&a, &b})
        light->CreateShadowCamera(32, 32);
    twin.CreateShadowCamera(32, 32);
    twin.CreateShadowCamera(16, 16);

    // Which slot (0, 1 or none: -1) shadows spotlight entries 0 and 1, whichever order the lights
    // and the slots were given in.
    struct Case
    {
        const char* what;
        std::function<void(LightData&)> fill;
        int entry0, entry1;
    };
    // In the swapped rows b holds slot 0 and a holds slot 1, while the list has a as entry 0 and b
    // as entry 1, so entry 0 must get slot 1. Matching by number would shadow a with b's map. When
    // one light holds both slots, its entry gets slot 0.
    const Case cases[] = {
        {"lights, then slots in their order",
         [&](LightData& d)
         {
             d.AddSpotlight(&a);
             d.AddSpotlight(&b);
             d.SetSpotlightShadow0(&a);
             d.SetSpotlightShadow1(&b);
         },
         0, 1},
        {"lights, then slots swapped",
         [&](LightData& d)
         {
             d.AddSpotlight(&a);
             d.AddSpotlight(&b);
             d.SetSpotlightShadow0(&b);
             d.SetSpotlightShadow1(&a);
         },
         1, 0},
        {"slots swapped, then lights",
         [&](LightData& d)
         {
             d.SetSpotlightShadow0(&b);
             d.SetSpotlightShadow1(&a);
             d.AddSpotlight(&a);
             d.AddSpotlight(&b);
         },
         1, 0},
        {"an unshadowed light first",
         [&](LightData& d)
         {
             d.AddSpotlight(&flash);
             d.AddSpotlight(&a);
             d.SetSpotlightShadow0(&a);
         },
         -1, 0},
        {"both slots from one light",
         [&](LightData& d)
         {
             d.SetSpotlightShadows(&twin);
             d.AddSpotlight(&twin);
             d.AddSpotlight(&b);
         },
         0, -1},
        {"a slot of a light not in the list",
         [&](LightData& d)
         {
             d.AddSpotlight(&flash);
             d.SetSpotlightShadow0(&b);
         },
         -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LightData data;
        c.fill(data);
        // The lookup returns a pointer to one of this block's own slots, so addresses are
        // compared; -1 in the table stands for null.
        const ShadowSlot* slots[2] = {&data.m_spotLightShadow0, &data.m_spotLightShadow1};
        const int expected[2] = {c.entry0, c.entry1};
        for (uint32_t entry = 0; entry < 2; ++entry)
            EXPECT_EQ(data.GetSpotlightShadowFor(entry), expected[entry] < 0 ? nullptr : slots[expected[entry]])
                << "entry " << entry;
        EXPECT_EQ(data.GetSpotlightShadowFor(2), nullptr);
    }

    // Slots filled by hand name no light and keep to the entry of their number; an untouched slot
    // belongs to no entry.
    LightData byHand;
    byHand.m_spotLightShadow0.m_enabled = 1;
    EXPECT_EQ(byHand.GetSpotlightShadowFor(0), &byHand.m_spotLightShadow0);
    EXPECT_EQ(byHand.GetSpotlightShadowFor(1), nullptr);
}

TEST_F(LightsGLTest, SpotSlotsCarryTheirShadowCamerasPlanes)
{
    Spotlight spot(1.0f, 1.0f, 0.0f, 0.0f, 0.96f, 0.02f);
    ShadowCamera* camera = spot.CreateShadowCamera(32, 32);
    LightData standard;
    standard.SetSpotlightShadow0(&spot);
    EXPECT_EQ(standard.m_spotLightShadow0.m_light, &spot);
    EXPECT_EQ(standard.m_spotLightShadow0.m_depthRange, glm::vec2(3.0f, 100.0f));

    // Retuned as the editor does it.
    camera->m_zNear = 5.0f;
    camera->m_zFar = 12.0f;
    camera->UpdateProjection();
    LightData retuned;
    retuned.SetSpotlightShadow1(&spot);
    EXPECT_EQ(retuned.m_spotLightShadow1.m_depthRange, glm::vec2(5.0f, 12.0f));
}

TEST_F(LightsGLTest, MissingDepthTextureLogsInfoEachTime)
{
    // The render texture exists here but has no depth texture, which is a different case from
    // having no render texture at all.
    ShadowCamera camera(RenderTexture::GenerateColorOnly(GL_RGBA8, 16, 16));
    ASSERT_NE(camera.GetRenderTexture(), nullptr);
    LogCapture log;
    EXPECT_EQ(camera.GetDepthTexture(), 0u);
    EXPECT_EQ(camera.GetDepthTexture(), 0u);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>(2, "INFO:    There is no Depth Texture attached to RenderTexture")));
}

TEST_F(LightsGLTest, ShadowCameraWithoutRenderTextureLeavesTheSlotDisabled)
{
    Spotlight spot(1.0f, 1.0f, 0.0f, 0.0f, 0.96f, 0.02f);
    ShadowCamera* camera = spot.CreateShadowCamera(64, 64);
    delete camera->m_renderTexture; // as if the target could not be made
    // The camera is still the light's first shadow camera, so finding one is not enough to enable
    // the slot. Clearing the pointer matters, as it would otherwise refer to freed memory.
    camera->m_renderTexture = nullptr;
    LightData data;
    LogCapture log;
    data.SetSpotlightShadow0(&spot);
    EXPECT_EQ(data.m_spotLightShadow0.m_enabled, 0);
    EXPECT_EQ(log.Count(LOG_WARNING), 1u) << log.Text();
}

} // namespace
} // namespace tav
