#include "scene/DirectionalLight.h"
#include "scene/LightData.h"
#include "scene/ShadowCamera.h"
#include "scene/Spotlight.h"

#include "assets/RenderTexture.h"
#include "engine/LogCapture.h"
#include "tests/scene/SceneTestUtils.h"
#include "tests/support/GLTestContext.h"

#include <glm/gtc/matrix_transform.hpp>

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
    EXPECT_TRUE(MatNear(first->m_projection, glm::ortho(-30.0f, 30.0f, -15.0f, 15.0f, 5.0f, 200.0f)));

    // The camera rides on the light: same place, same look.
    EXPECT_TRUE(VecNear(first->GetWorldPosition(), {3.0f, 20.0f, -4.0f}));
    EXPECT_TRUE(VecNear(first->GetLookDirection(), {0.0f, -1.0f, 0.0f}, 1e-5f));
    glm::vec3 eye(3.0f, 20.0f, -4.0f);
    EXPECT_TRUE(
        MatNear(first->GetViewMatrix(), glm::lookAt(eye, eye + glm::vec3(0, -1, 0), first->GetUpDirection()), 1e-5f));
    EXPECT_TRUE(MatNear(first->GetTextureMatrix(),
                        ShadowCamera::GetShadowLookupMatrix() * first->m_projection * first->GetViewMatrix()));
}

TEST_F(LightsGLTest, NewShadowMapsStartAtTheFarDepth)
{
    DirectionalLight sun(1.0f, 1.0f, {0.0f, -1.0f, 0.0f});
    ShadowCamera* camera = sun.CreateShadowCamera(16, 8);
    ASSERT_NE(camera->GetDepthTexture(), 0u);
    std::vector<float> depth(16 * 8, 0.0f);
    glBindTexture(GL_TEXTURE_2D, camera->GetDepthTexture());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    for (float d : depth)
        ASSERT_EQ(d, 1.0f);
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

TEST_F(LightsGLTest, MissingDepthTextureLogsInfoEachTime)
{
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
    camera->m_renderTexture = nullptr;
    LightData data;
    LogCapture log;
    data.SetSpotlightShadow0(&spot);
    EXPECT_EQ(data.m_spotLightShadow0.m_enabled, 0);
    EXPECT_EQ(log.Count(LOG_WARNING), 1u) << log.Text();
}

} // namespace
} // namespace tav
