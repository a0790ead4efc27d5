// Rendered pixels of the Blinn-Phong family: diffuse falloff, spot cones, shadows, skinning,
// normal maps. Set TAV_SHADING_PNG_DIR to keep the images.
#include "tests/shading/ShadingTestScene.h"
#include "tests/support/GLTestContext.h"

#include "assets/Material.h"
#include "assets/Model.h"
#include "assets/RenderTexture.h"
#include "assets/Texture.h"
#include "scene/Camera.h"
#include "scene/DirectionalLight.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/LightData.h"
#include "scene/ShadowCamera.h"
#include "scene/Spotlight.h"
#include "shading/BlinnPhongAnimationShader.h"
#include "shading/BlinnPhongNormalMapAnimationShader.h"
#include "shading/BlinnPhongNormalMapShader.h"
#include "shading/BlinnPhongShader.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tav
{
namespace
{

using shadingtest::LoadProgram;

void Keep(const shadingtest::ColorTarget& target, const std::string& name)
{
    if (const char* dir = std::getenv("TAV_SHADING_PNG_DIR"))
        target.SavePng(std::string(dir) + "/" + name + ".png");
}

class BlinnPhongPixelTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_dir = MakeTempDir("shading_pixels");
        m_quad = Model::Load(shadingtest::WriteQuadObj(m_dir), glm::mat4(1.0f), MOLF_triangulate);
        ASSERT_TRUE(m_quad);
        m_white = shadingtest::SolidTexture(m_dir, "white.bmp", 255, 255, 255);
        m_camera.SetPerspectiveProjection(60.0f, 1.0f, 0.1f, 100.0f);
        m_camera.SetPosition(glm::vec3(0, 0, 3));
    }

    /// Draws the meshes with the shader into a fresh target, lit by lights.
    template <class S>
    void Draw(S& shader, const LightData& lights, const std::vector<GameMesh*>& meshes,
              shadingtest::ColorTarget& target)
    {
        target.Begin();
        shader.Bind();
        shader.RenderWithCamera(m_camera, lights, meshes);
        shader.Unbind();
        target.End();
    }

    /// The occluder's depth from the shadow camera into its map, drawn with the shader.
    static void RenderShadowMap(BlinnPhongShader& shader, ShadowCamera& camera, shadingtest::PlacedModel& occluder)
    {
        RenderTexture* map = camera.GetRenderTexture();
        map->Bind();
        glViewport(0, 0, map->GetWidth(), map->GetHeight());
        glClear(GL_DEPTH_BUFFER_BIT);
        shader.Bind();
        shader.Render(camera.GetProjectionMatrix(), camera.GetViewMatrix(), LightData(), occluder.Meshes());
        shader.Unbind();
        map->Unbind();
    }

    /// A sun shining straight down -z from z 20 and a 30-degree spot at z 10 aimed at the
    /// origin, each with a shadow camera (1024 and 512 texels square).
    struct ShadowedLights
    {
        ShadowedLights()
            : sun(1.0f, 0.0f, glm::vec3(0, 0, -1)), spot(1.0f, 0.0f, 0.0f, 0.0f, std::cos(glm::radians(30.0f)), 0.05f)
        {
            sun.SetPosition(glm::vec3(0, 0, 20));
            spot.SetPosition(glm::vec3(0, 0, 10));
            spot.LookAt(glm::vec3(0, 0, 0));
            sunCamera = sun.CreateShadowCamera(1024, 1024);
            spotCamera = spot.CreateShadowCamera(512, 512);
        }
        bool Ready() const
        {
            return sunCamera && spotCamera && sunCamera->GetRenderTexture() && spotCamera->GetRenderTexture();
        }

        DirectionalLight sun;
        Spotlight spot;
        ShadowCamera* sunCamera = nullptr;
        ShadowCamera* spotCamera = nullptr;
    };

    std::string m_dir;
    std::shared_ptr<Model> m_quad;
    std::shared_ptr<Texture> m_white;
    Camera m_camera;
};

TEST_F(BlinnPhongPixelTest, HeadOnLightGivesFullDiffuseAndSixtyDegreesHalf)
{
    auto plain = LoadProgram<BlinnPhongShader>("blinnphong.vert", "blinnphong.frag");
    auto reduced = LoadProgram<BlinnPhongShader>("blinnphongEx.vert", "blinnphongEx.frag");
    ASSERT_TRUE(plain && reduced);
    shadingtest::PlacedModel quad(m_quad);
    quad.SetMaterial(glm::vec3(0.8f), m_white);

    for (BlinnPhongShader* shader : {plain.get(), reduced.get()})
    {
        const bool isReduced = shader == reduced.get();
        SCOPED_TRACE(isReduced ? "blinnphong ex (spot light)" : "blinnphong (directional light)");
        float measured[2] = {0, 0};
        const float angles[2] = {0.0f, 60.0f};
        for (int i = 0; i < 2; ++i)
        {
            const float a = glm::radians(angles[i]);
            const glm::vec3 direction(-std::sin(a), 0.0f, -std::cos(a));
            LightData lights;
            if (isReduced)
            {
                // The reduced program has no directional light: a wide spot far away stands in.
                lights.m_numSpotLights = 1;
                lights.m_spotLightPosition[0] = -direction * 1000.0f;
                lights.m_spotLightDirection[0] = direction;
                lights.m_spotLightDiffuseColor[0] = glm::vec3(1);
                lights.m_spotLightCosCutoff[0] = 0.5f;
            }
            else
            {
                lights.m_numDirLights = 1;
                lights.m_dirLightDirection[0] = direction;
                lights.m_dirLightDiffuseColor[0] = glm::vec3(1);
            }
            shadingtest::ColorTarget target;
            Draw(*shader, lights, quad.Meshes(), target);
            measured[i] = target.Pixel(32, 32).r / 255.0f;
            Keep(target, std::string("diffuse_") + (isReduced ? "ex_" : "") + std::to_string(int(angles[i])));
        }
        EXPECT_NEAR(measured[0], 0.8f, 0.01f);
        EXPECT_NEAR(measured[1], 0.4f, 0.01f);
    }
}

TEST_F(BlinnPhongPixelTest, SpotLightsWhatIsInsideItsConeOnly)
{
    auto shader = LoadProgram<BlinnPhongShader>("blinnphong.vert", "blinnphong.frag");
    ASSERT_TRUE(shader);
    shadingtest::PlacedModel quad(m_quad);
    quad.SetMaterial(glm::vec3(1.0f), m_white);
    Spotlight spot(1.0f, 0.0f, 0.0f, 0.0f, std::cos(glm::radians(15.0f)), 0.01f);
    spot.SetPosition(glm::vec3(0, 0, 2));
    spot.LookAt(glm::vec3(0, 0, 0));
    LightData lights;
    lights.AddSpotlight(&spot);

    shadingtest::ColorTarget target;
    Draw(*shader, lights, quad.Meshes(), target);
    Keep(target, "spot");
    // The cone reaches 2 × tan 15° = 0.54 on the quad: its centre is lit, its corners are not.
    EXPECT_GT(target.Pixel(32, 32).r, 240);
    EXPECT_GT(target.Pixel(36, 32).r, 240); // 0.2 off the axis
    EXPECT_EQ(target.Pixel(48, 48).r, 0);   // 0.9 off along both axes
    EXPECT_EQ(target.Pixel(32, 48).r, 0);
}

TEST_F(BlinnPhongPixelTest, OccluderDarkensOnlyWhileItsShadowSlotIsEnabled)
{
    auto shader = LoadProgram<BlinnPhongShader>("blinnphong.vert", "blinnphong.frag");
    ASSERT_TRUE(shader);
    shadingtest::PlacedModel receiver(m_quad), occluder(m_quad);
    receiver.SetMaterial(glm::vec3(1.0f), m_white);
    occluder.SetMaterial(glm::vec3(1.0f), m_white);
    // Covers x 0..1, y -0.5..0.5, halfway between the light and the receiver.
    occluder.Object().SetPosition(glm::vec3(0.5f, 0.0f, 1.0f));
    occluder.Object().SetScale(0.5f);

    ShadowedLights shadowedLights;
    ASSERT_TRUE(shadowedLights.Ready());
    auto& [sun, spot, sunCamera, spotCamera] = shadowedLights;

    // The occluder goes into the shadow maps only, so whatever darkens the receiver is shadow.
    for (ShadowCamera* camera : {sunCamera, spotCamera})
        RenderShadowMap(*shader, *camera, occluder);

    struct Case
    {
        const char* what;
        bool spotLight;
        bool shadowed;
    };
    const Case cases[] = {{"sun without shadow", false, false},
                          {"sun with shadow", false, true},
                          {"spot without shadow", true, false},
                          {"spot with soft shadow", true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LightData lights;
        if (c.spotLight)
        {
            lights.AddSpotlight(&spot);
            if (c.shadowed)
                lights.SetSpotlightShadow0(&spot);
        }
        else
        {
            lights.AddDirectionalLight(&sun);
            if (c.shadowed)
                lights.SetDirectionalLightShadow(&sun);
        }
        shadingtest::ColorTarget target;
        Draw(*shader, lights, receiver.Meshes(), target);
        Keep(target, std::string("shadow_") + (c.spotLight ? "spot_" : "sun_") + (c.shadowed ? "on" : "off"));
        // Receiver point (0.5, 0) lies under the occluder, (-0.5, 0) and (0.5, -0.8) do not.
        const int under = 32 + 9, beside = 32 - 9, below = 32 - 15;
        EXPECT_GT(target.Pixel(beside, 32).r, 240);
        EXPECT_GT(target.Pixel(under, below).r, 240);
        if (c.shadowed)
            EXPECT_LT(target.Pixel(under, 32).r, 15);
        else
            EXPECT_GT(target.Pixel(under, 32).r, 240);
    }
}

/// Renders an occluder into a light's shadow maps only (so whatever darkens the receiver is
/// shadow), then the receiver lit by that light through its slot.
class ShadowEdgeTest : public BlinnPhongPixelTest
{
protected:
    static constexpr int SIZE = 128;

    void SetUp() override
    {
        BlinnPhongPixelTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_shader = LoadProgram<BlinnPhongShader>("blinnphong.vert", "blinnphong.frag");
        ASSERT_TRUE(m_shader);
    }

    /// Pixels of the middle row that lie between the shadow and the light (10 % to 90 % of the
    /// way): the width of the edge the occluder's side x = 0 casts on the receiver.
    static int EdgeWidth(const shadingtest::ColorTarget& target)
    {
        const int row = SIZE / 2;
        const float lit = target.Pixel(SIZE / 4, row).r;
        const float dark = target.Pixel(3 * SIZE / 4, row).r;
        EXPECT_GT(lit, 200.0f);
        EXPECT_LT(dark, 0.1f * lit);
        int width = 0;
        for (int x = 0; x < SIZE; ++x)
        {
            const float v = target.Pixel(x, row).r;
            if (v > dark + 0.1f * (lit - dark) && v < lit - 0.1f * (lit - dark))
                ++width;
        }
        return width;
    }

    /// The edge width on the receiver with the occluder (x 0..2) at height z, for a spotlight
    /// 10 above the receiver shadowing through its slot 0.
    int SpotEdgeWidth(float occluderHeight, float shadowNear, float shadowFar, const std::string& name)
    {
        shadingtest::PlacedModel receiver(m_quad), occluder(m_quad);
        receiver.SetMaterial(glm::vec3(1.0f), m_white);
        occluder.SetMaterial(glm::vec3(1.0f), m_white);
        occluder.Object().SetPosition(glm::vec3(1.0f, 0.0f, occluderHeight));
        Spotlight spot(1.0f, 0.0f, 0.0f, 0.0f, std::cos(glm::radians(30.0f)), 0.05f);
        spot.SetPosition(glm::vec3(0, 0, 10));
        spot.LookAt(glm::vec3(0, 0, 0));
        ShadowCamera* camera = spot.CreateShadowCamera(512, 512);
        EXPECT_TRUE(camera && camera->GetRenderTexture());
        if (!camera || !camera->GetRenderTexture())
            return -1;
        camera->m_zNear = shadowNear;
        camera->m_zFar = shadowFar;
        camera->UpdateProjection();
        RenderShadowMap(*m_shader, *camera, occluder);

        LightData lights;
        lights.AddSpotlight(&spot);
        lights.SetSpotlightShadow0(&spot);
        shadingtest::ColorTarget target(SIZE);
        Draw(*m_shader, lights, receiver.Meshes(), target);
        Keep(target, name);
        return EdgeWidth(target);
    }

    std::shared_ptr<BlinnPhongShader> m_shader;
};

TEST_F(ShadowEdgeTest, SoftSpotShadowHasAWiderEdgeThanTheHardSunShadow)
{
    shadingtest::PlacedModel receiver(m_quad), occluder(m_quad);
    receiver.SetMaterial(glm::vec3(1.0f), m_white);
    occluder.SetMaterial(glm::vec3(1.0f), m_white);
    occluder.Object().SetPosition(glm::vec3(1.0f, 0.0f, 5.0f));
    DirectionalLight sun(1.0f, 0.0f, glm::vec3(0, 0, -1));
    sun.SetPosition(glm::vec3(0, 0, 20));
    ShadowCamera* sunCamera = sun.CreateShadowCamera(1024, 1024);
    ASSERT_TRUE(sunCamera && sunCamera->GetRenderTexture());
    RenderShadowMap(*m_shader, *sunCamera, occluder);
    LightData lights;
    lights.AddDirectionalLight(&sun);
    lights.SetDirectionalLightShadow(&sun);
    shadingtest::ColorTarget target(SIZE);
    Draw(*m_shader, lights, receiver.Meshes(), target);
    Keep(target, "edge_sun_hard");
    const int hard = EdgeWidth(target);

    // Blocker halfway between the spotlight and the receiver: the widest penumbra there is.
    const int soft = SpotEdgeWidth(5.0f, 3.0f, 100.0f, "edge_spot_soft");
    EXPECT_LE(hard, 8);
    EXPECT_GE(soft, 2 * hard) << "hard " << hard << ", soft " << soft;
}

TEST_F(ShadowEdgeTest, SoftShadowEdgeKeepsItsWidthWhenTheShadowCameraIsRetuned)
{
    // Blocker 8 from the light, receiver 10: a penumbra below the largest kernel, so it measures
    // the distances the planes give back.
    const int standard = SpotEdgeWidth(2.0f, 3.0f, 100.0f, "edge_spot_3_100");
    const int tight = SpotEdgeWidth(2.0f, 5.0f, 12.0f, "edge_spot_5_12");
    const int wide = SpotEdgeWidth(2.0f, 1.0f, 40.0f, "edge_spot_1_40");
    EXPECT_GT(standard, 4);
    EXPECT_NEAR(tight, standard, 2) << "planes 5 / 12: " << tight << " against " << standard;
    EXPECT_NEAR(wide, standard, 2) << "planes 1 / 40: " << wide << " against " << standard;
}

TEST_F(ShadowEdgeTest, ComparedShadowLookupsMatchTheUnshadowedAndDarkPicturesAndLeaveNoStateBehind)
{
    shadingtest::PlacedModel receiver(m_quad), occluder(m_quad);
    receiver.SetMaterial(glm::vec3(1.0f), m_white);
    occluder.SetMaterial(glm::vec3(1.0f), m_white);
    occluder.Object().SetPosition(glm::vec3(1.0f, 0.0f, 5.0f));
    ShadowedLights shadowedLights;
    ASSERT_TRUE(shadowedLights.Ready());
    auto& [sun, spot, sunCamera, spotCamera] = shadowedLights;
    RenderShadowMap(*m_shader, *sunCamera, occluder);
    RenderShadowMap(*m_shader, *spotCamera, occluder);

    struct Case
    {
        const char* what;
        bool spotLight;
        bool variants;
    };
    const Case cases[] = {{"sun, generic program", false, false},
                          {"sun, light variant", false, true},
                          {"spot, generic program", true, false},
                          {"spot, light variant", true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Shader::SetVariantsEnabled(c.variants);
        LightData unshadowed;
        LightData shadowed;
        for (LightData* lights : {&unshadowed, &shadowed})
        {
            if (c.spotLight)
                lights->AddSpotlight(&spot);
            else
                lights->AddDirectionalLight(&sun);
        }
        if (c.spotLight)
            shadowed.SetSpotlightShadow0(&spot);
        else
            shadowed.SetDirectionalLightShadow(&sun);

        shadingtest::ColorTarget plain(SIZE), dark(SIZE), target(SIZE);
        Draw(*m_shader, unshadowed, receiver.Meshes(), plain);
        Draw(*m_shader, LightData(), receiver.Meshes(), dark);
        while (glGetError() != GL_NO_ERROR)
        {
        }
        Draw(*m_shader, shadowed, receiver.Meshes(), target);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        // Far from the edge: the lit side as without the shadow, the shadowed side as without light.
        const int row = SIZE / 2;
        for (int x : {SIZE / 4 - 4, SIZE / 4 + 4})
            EXPECT_NEAR(target.Pixel(x, row).r, plain.Pixel(x, row).r, 2) << "lit x " << x;
        for (int x : {3 * SIZE / 4 - 4, 3 * SIZE / 4 + 4})
            EXPECT_NEAR(target.Pixel(x, row).r, dark.Pixel(x, row).r, 2) << "shadowed x " << x;

        // The comparison state lives in a sampler object bound only for the draw: no unit keeps
        // it, and the maps themselves still give raw depth to their other readers.
        for (GLuint unit = 0; unit < 8; ++unit)
        {
            GLint sampler = -1;
            glActiveTexture(GL_TEXTURE0 + unit);
            glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
            EXPECT_EQ(sampler, 0) << "unit " << unit;
        }
        glActiveTexture(GL_TEXTURE0);
        for (ShadowCamera* camera : {sunCamera, spotCamera})
        {
            GLint mode = -1;
            glBindTexture(GL_TEXTURE_2D, camera->GetDepthTexture());
            glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, &mode);
            glBindTexture(GL_TEXTURE_2D, 0);
            EXPECT_EQ(mode, GL_NONE);
        }
    }
    Shader::SetVariantsEnabled(true);
}

// The sun's map covers all that the sun lights: a point beside the map or beyond its far plane
// is in shade, with nothing drawn into the map at all.
TEST_F(ShadowEdgeTest, SunLookupOutsideItsMapIsInShade)
{
    shadingtest::PlacedModel receiver(m_quad);
    receiver.SetMaterial(glm::vec3(1.0f), m_white);
    struct Case
    {
        const char* what;
        float left, zFar; // the box's left side and far plane (right 30, top 15, bottom -15, near 5)
        bool litLeft, litRight;
    };
    const Case cases[] = {{"inside the map", -30.0f, 200.0f, true, true},
                          {"left half beside the map", 0.0f, 200.0f, false, true},
                          {"beyond the far plane", -30.0f, 15.0f, false, false}};
    for (bool variants : {false, true})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(testing::Message() << c.what << (variants ? ", light variant" : ", generic program"));
            Shader::SetVariantsEnabled(variants);
            // Sun 20 above the receiver, shining down -z; its map is cleared to the far depth.
            DirectionalLight sun(1.0f, 0.0f, glm::vec3(0, 0, -1));
            sun.SetPosition(glm::vec3(0, 0, 20));
            ShadowCamera* camera = sun.CreateShadowCamera(1024, 1024);
            ASSERT_TRUE(camera && camera->GetRenderTexture());
            camera->SetOrthogonalProjection(c.left, 30.0f, 15.0f, -15.0f, 5.0f, c.zFar);
            LightData lights;
            lights.AddDirectionalLight(&sun);
            lights.SetDirectionalLightShadow(&sun);
            shadingtest::ColorTarget target(SIZE);
            Draw(*m_shader, lights, receiver.Meshes(), target);
            // Receiver points x = -0.5 and x = 0.5 on the middle row.
            const int row = SIZE / 2, left = 45, right = 83;
            EXPECT_EQ(target.Pixel(left, row).r > 200, c.litLeft) << "x -0.5: " << int(target.Pixel(left, row).r);
            EXPECT_EQ(target.Pixel(right, row).r > 200, c.litRight) << "x 0.5: " << int(target.Pixel(right, row).r);
            for (int x : {left, right})
                EXPECT_TRUE(target.Pixel(x, row).r > 200 || target.Pixel(x, row).r < 10) << "x " << x;
        }
    Shader::SetVariantsEnabled(true);
}

// The soft spot shadow measured against what its constants should give. The values a change of
// the lit program must keep, each with what it does; the expectations are worked out from these,
// never read back from the program.
namespace softshadow
{
/// Penumbra radius, in shadow-map texels, per unit of the blocker distance ratio (receiver minus
/// blocker over blocker, distances from the light): a light about as wide as that many texels.
constexpr float LIGHT_SIZE = 24.0f;
/// How far from the point the blocker search looks, in texels: past it a point finds no blocker
/// and is lit, so a penumbra wider than that is cut off there on its lit side.
constexpr float SEARCH_RADIUS = 5.0f;
/// The widest penumbra radius, in texels: a blocker far above its receiver stays this soft.
constexpr float MAX_RADIUS = 10.0f;
/// What a radius means: a kernel of radius 1 spreads an edge with a variance of 0.427 texels²
/// across it, as the 16-point Poisson disc of radius 1 the soft edges were first filtered with
/// (0.405 across x, 0.449 across y).
constexpr float KERNEL_VARIANCE = 0.427f;

/// Spread (standard deviation, texels) of the edge a blocker at that distance ratio casts.
float EdgeSpread(float ratio)
{
    const float radius = std::clamp(ratio * LIGHT_SIZE, 1.0f, MAX_RADIUS);
    return std::sqrt(KERNEL_VARIANCE) * radius;
}
} // namespace softshadow

/// A spotlight 10 above the receiver stands straight over the occluder's edge x = 0, so the edge
/// falls on the receiver's x = 0 and on the middle column of the shadow map at any occluder
/// height. The receiver is seen from straight above through an orthographic view 32 map texels
/// wide, 8 pixels a texel, with the edge between two pixel columns.
class SoftShadowPenumbraTest : public ShadowEdgeTest
{
protected:
    static constexpr int PIXELS = 256;
    static constexpr float TEXELS_SEEN = 32.0f;
    static constexpr float LIGHT_HEIGHT = 10.0f;

    /// The shadow along the middle row, from the lit side to the shadowed side: each pixel's
    /// distance into the shadow in map texels (negative on the lit side) and the fraction of the
    /// light it still gets.
    struct Profile
    {
        std::vector<float> depth;
        std::vector<float> lit;
    };

    Profile MeasureProfile(float occluderHeight, const std::string& name)
    {
        Profile profile;
        shadingtest::PlacedModel receiver(m_quad), occluder(m_quad);
        receiver.SetMaterial(glm::vec3(1.0f), m_white);
        occluder.SetMaterial(glm::vec3(1.0f), m_white);
        occluder.Object().SetPosition(glm::vec3(1.0f, 0.0f, occluderHeight));
        Spotlight spot(1.0f, 0.0f, 0.0f, 0.0f, std::cos(glm::radians(30.0f)), 0.05f);
        spot.SetPosition(glm::vec3(0, 0, LIGHT_HEIGHT));
        spot.LookAt(glm::vec3(0, 0, 0));
        ShadowCamera* camera = spot.CreateShadowCamera(512, 512);
        EXPECT_TRUE(camera && camera->GetRenderTexture());
        if (!camera || !camera->GetRenderTexture())
            return profile;
        RenderShadowMap(*m_shader, *camera, occluder);

        // Receiver x to map column (texels), through the map's own matrix.
        const glm::mat4 toMap = camera->GetTextureMatrix();
        auto column = [&](float x)
        {
            const glm::vec4 p = toMap * glm::vec4(x, 0.0f, 0.0f, 1.0f);
            return p.x / p.w * 512.0f;
        };
        const float texelsPerUnit = column(1.0f) - column(0.0f);
        const float halfWidth = 0.5f * TEXELS_SEEN / std::abs(texelsPerUnit);
        m_camera.SetOrthogonalProjection(-halfWidth, halfWidth, halfWidth, -halfWidth, 0.1f, 100.0f);

        LightData unshadowed;
        unshadowed.AddSpotlight(&spot);
        LightData shadowed;
        shadowed.AddSpotlight(&spot);
        shadowed.SetSpotlightShadow0(&spot);
        shadingtest::ColorTarget plain(PIXELS), dark(PIXELS), target(PIXELS);
        Draw(*m_shader, unshadowed, receiver.Meshes(), plain);
        Draw(*m_shader, LightData(), receiver.Meshes(), dark);
        Draw(*m_shader, shadowed, receiver.Meshes(), target);
        Keep(target, name);

        const std::vector<uint8_t> plainPixels = plain.ReadAll();
        const std::vector<uint8_t> darkPixels = dark.ReadAll();
        const std::vector<uint8_t> pixels = target.ReadAll();
        const float edge = column(0.0f);
        const float intoShadow = texelsPerUnit > 0.0f ? 1.0f : -1.0f;
        for (int x = 0; x < PIXELS; ++x)
        {
            const size_t at = static_cast<size_t>(((PIXELS / 2) * PIXELS + x) * 4);
            const float full = static_cast<float>(plainPixels[at]) - darkPixels[at];
            EXPECT_GT(full, 200.0f) << "pixel " << x << " without the shadow";
            const float worldX = -halfWidth + (static_cast<float>(x) + 0.5f) * 2.0f * halfWidth / PIXELS;
            profile.depth.push_back((column(worldX) - edge) * intoShadow);
            profile.lit.push_back((static_cast<float>(pixels[at]) - darkPixels[at]) / std::max(full, 1.0f));
        }
        if (intoShadow < 0.0f)
        {
            std::reverse(profile.depth.begin(), profile.depth.end());
            std::reverse(profile.lit.begin(), profile.lit.end());
        }
        return profile;
    }

    /// Spread (standard deviation, texels) of the edge, from its shadowed half: the kernel is
    /// symmetric, and every point there finds the blocker, so that half is the kernel's own.
    static float ShadowedHalfSpread(const Profile& profile)
    {
        size_t first = 0;
        while (first < profile.depth.size() && profile.depth[first] < 0.0f)
            ++first;
        if (first == 0 || first == profile.depth.size())
            return -1.0f;
        // The edge lies between two pixels: its value is taken halfway.
        float previousDepth = 0.0f;
        float previousLit = 0.5f * (profile.lit[first - 1] + profile.lit[first]);
        const float fall = previousLit - profile.lit.back();
        double moment = 0.0;
        for (size_t i = first; i < profile.depth.size(); ++i)
        {
            const double middle = 0.5 * (previousDepth + profile.depth[i]);
            moment += middle * middle * (previousLit - profile.lit[i]);
            previousDepth = profile.depth[i];
            previousLit = profile.lit[i];
        }
        return fall > 0.0f ? static_cast<float>(std::sqrt(moment / fall)) : -1.0f;
    }

    /// How far (texels) the shadow reaches onto the lit side: halfway between the last pixel
    /// that gets all the light and the first one that misses some of it.
    static float LitSideReach(const Profile& profile)
    {
        for (size_t i = profile.depth.size(); i-- > 0;)
            if (profile.depth[i] < 0.0f && profile.lit[i] > 0.98f)
                return i + 1 < profile.depth.size() ? -0.5f * (profile.depth[i] + profile.depth[i + 1]) : 0.0f;
        return -profile.depth.front();
    }
};

TEST_F(SoftShadowPenumbraTest, PenumbraFollowsTheLightSizeUpToTheLargestKernelAndEndsWhereTheSearchEnds)
{
    struct Case
    {
        const char* what;
        float occluderHeight;
        bool cutBySearch; ///< the kernel reaches past the search radius
    };
    // Distance ratio (receiver - blocker) / blocker = height / (10 - height). Where the lit side
    // ends also depends a little on the blocker's depth: the search reads the raw depth filtered,
    // and a tap that mixes the blocker's edge texel with the lit one beside it counts only once
    // the mix is below the receiver. From a blocker at 6 the end lies on the search radius; one
    // at 3.5 moves it a quarter of a texel nearer, one at 7 an eighth farther.
    const Case cases[] = {
        {"ratio 1/8: radius 3", LIGHT_HEIGHT / 9.0f, false},
        {"ratio 1/4: radius 6", 2.0f, false},
        {"ratio 3/2: the largest kernel, cut off by the search", 6.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const float ratio = c.occluderHeight / (LIGHT_HEIGHT - c.occluderHeight);
        const Profile profile = MeasureProfile(c.occluderHeight, std::string("penumbra ") + c.what);
        ASSERT_EQ(profile.lit.size(), static_cast<size_t>(PIXELS));
        EXPECT_GT(profile.lit.front(), 0.98f) << "lit far out on the lit side";
        EXPECT_LT(profile.lit.back(), 0.02f) << "dark deep in the shadow";
        // The measured spread comes within 2 % of the expected one; a tenth more or less light
        // size or largest radius moves it by a tenth.
        const float expected = softshadow::EdgeSpread(ratio);
        EXPECT_NEAR(ShadowedHalfSpread(profile), expected, 0.04f * expected);
        // Within two pixels, a quarter of a texel: the search radius a tenth longer or shorter
        // moves the end by half a texel.
        if (c.cutBySearch)
        {
            EXPECT_NEAR(LitSideReach(profile), softshadow::SEARCH_RADIUS, 0.25f);
        }
    }
}

TEST_F(BlinnPhongPixelTest, BoneTranslationMovesTheSkinnedImage)
{
    const std::string skinnedPath = shadingtest::WriteSkinnedQuadCollada(m_dir);
    auto skinned = Model::Load(skinnedPath, glm::mat4(1.0f), MOLF_triangulate);
    auto skinnedTangents = Model::Load(skinnedPath, glm::mat4(1.0f), MOLF_triangulate | MOLF_calcTangentSpace);
    ASSERT_TRUE(skinned && skinnedTangents);
    auto blinn = LoadProgram<BlinnPhongAnimationShader>("blinnphong_animation.vert", "blinnphong.frag");
    auto normalMap = LoadProgram<BlinnPhongNormalMapAnimationShader>("blinnphong_normalmap_animation.vert",
                                                                     "blinnphong_normalmap.frag");
    ASSERT_TRUE(blinn && normalMap);
    auto flat = shadingtest::SolidTexture(m_dir, "flat.bmp", 128, 128, 255);

    LightData lights;
    lights.m_numDirLights = 1;
    lights.m_dirLightDirection[0] = glm::vec3(0, 0, -1);
    lights.m_dirLightDiffuseColor[0] = glm::vec3(1);

    for (int variant = 0; variant < 2; ++variant)
    {
        SCOPED_TRACE(variant == 0 ? "blinnphong animation" : "blinnphong nm animation");
        shadingtest::PlacedModel quad(variant == 0 ? skinned : skinnedTangents);
        quad.SetMaterial(glm::vec3(1.0f), m_white);
        quad.Mesh().m_material->m_normalTexture = flat;
        quad.Object().SetScale(0.4f);
        GameMesh& mesh = quad.Mesh();
        mesh.m_boneMatrices.assign(GameMesh::MAX_BONE_MATRICES, glm::mat4(1.0f));

        float centroid[2];
        for (int moved = 0; moved < 2; ++moved)
        {
            // The bone moves 1.25 model units, 0.5 world units after the model's scale.
            mesh.m_boneMatrices[0] = glm::translate(glm::mat4(1.0f), glm::vec3(moved ? 1.25f : 0.0f, 0, 0));
            shadingtest::ColorTarget target;
            target.Begin();
            if (variant == 0)
            {
                blinn->Bind();
                blinn->RenderWithCamera(m_camera, lights, quad.Meshes());
            }
            else
            {
                normalMap->Bind();
                normalMap->Render(m_camera, lights, quad.Meshes());
            }
            glUseProgram(0);
            target.End();
            Keep(target, std::string("skinned_") + std::to_string(variant) + (moved ? "_moved" : ""));
            centroid[moved] = target.RedCentroidX();
            EXPECT_GT(target.MeanRed(), 10.0f);
        }
        // 0.5 world units at distance 3 with a 60° view over 64 pixels: 9.2 pixels.
        EXPECT_NEAR(centroid[1] - centroid[0], 0.5f * 64.0f / (2.0f * 3.0f * std::tan(glm::radians(30.0f))), 1.0f);
    }
}

TEST_F(BlinnPhongPixelTest, NormalMapTiltsTheShading)
{
    auto tangentQuad =
        Model::Load(shadingtest::WriteQuadObj(m_dir), glm::mat4(1.0f), MOLF_triangulate | MOLF_calcTangentSpace);
    ASSERT_TRUE(tangentQuad);
    auto shader = LoadProgram<BlinnPhongNormalMapShader>("blinnphong_normalmap.vert", "blinnphong_normalmap.frag");
    ASSERT_TRUE(shader);
    shadingtest::PlacedModel quad(tangentQuad);
    quad.SetMaterial(glm::vec3(1.0f), m_white);
    // Normals (0, 0, 1) and (0.5, 0, 0.866): tilted towards +u, which runs along +x.
    auto flat = shadingtest::SolidTexture(m_dir, "flat.bmp", 128, 128, 255);
    auto tilted = shadingtest::SolidTexture(m_dir, "tilted.bmp", 191, 128, 238);

    auto brightness = [&](const std::shared_ptr<Texture>& normalMap, float lightFromX)
    {
        quad.Mesh().m_material->m_normalTexture = normalMap;
        LightData lights;
        lights.m_numDirLights = 1;
        lights.m_dirLightDirection[0] = glm::normalize(glm::vec3(-lightFromX, 0, -1));
        lights.m_dirLightDiffuseColor[0] = glm::vec3(1);
        shadingtest::ColorTarget target;
        target.Begin();
        shader->Bind();
        shader->Render(m_camera, lights, quad.Meshes());
        shader->Unbind();
        target.End();
        return target.Pixel(32, 32).r / 255.0f;
    };
    const float s = std::sqrt(0.5f);
    EXPECT_NEAR(brightness(flat, 1.0f), s, 0.02f);
    EXPECT_NEAR(brightness(tilted, 1.0f), 0.5f * s + 0.866f * s, 0.02f);   // light from +x: brighter
    EXPECT_NEAR(brightness(tilted, -1.0f), -0.5f * s + 0.866f * s, 0.02f); // light from -x: darker
}

} // namespace
} // namespace tav
