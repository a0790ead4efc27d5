// Dust and smoke: one point becomes a blended sprite centred on it, the depth buffer stays as it
// was, and blending and depth writes are back to the default afterwards. The light variants draw
// what the generic programs draw.
#include "tests/shading/PassTestSupport.h"

#include "assets/Shader.h"
#include "assets/Texture.h"
#include "effects/DustParticleSystem.h"
#include "effects/SmokeParticleSystem.h"
#include "scene/Camera.h"
#include "scene/LightData.h"
#include "shading/DustParticleShader.h"
#include "shading/SmokeParticleShader.h"
#include "tests/support/GLTestContext.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace tav
{
namespace
{

// Edge length of the square target in pixels. It is even, so the middle of the image falls on the
// corner between pixels 31 and 32, at 32.0 when pixel centres are counted at x + 0.5.
constexpr int SIZE = 64;

// Shared scene of the particle tests: a camera at z = 5 in front of the origin, a plain white
// texture and full white ambient light, so that a covered pixel comes out bright. Tests draw into
// m_target and judge the pixels read back from it.
class ParticleShadersTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // A skip raised in GLTest::SetUp() only leaves that function, so it has to be asked for
        // here. Going on would make GL calls in a test that is already skipped.
        if (IsSkipped())
            return;
        const std::string dir = MakeTempDir("particle_test");
        // WriteBmp stores three bytes per pixel in blue, green, red order, which is why the source
        // format is GL_BGR.
        m_white =
            Texture::LoadTexture2D(passtest::WriteBmp(dir + "/white.bmp", 4, 4, {255, 255, 255}), 0, GL_BGR, GL_RGB8);
        ASSERT_TRUE(m_white);
        // A field of 60 degrees with aspect 1 shows 5 * tan(30 degrees) = 2.887 units to each side
        // of the centre at distance 5. PixelsFor() and the edge test repeat this figure, so the
        // angle, the camera distance and those two places must change together.
        m_camera.SetPerspectiveProjection(60.0f, 1.0f, 1.0f, 50.0f);
        m_camera.SetPosition({0, 0, 5});
        m_lights.m_ambientLightColor = glm::vec3(1.0f);
        m_target = std::make_unique<passtest::FloatTarget>(SIZE, SIZE);
    }

    void TearDown() override
    {
        // The switch is static and outlives the fixture. Tests that turn variants off rely on this
        // reset, also when a failed ASSERT ends them early.
        Shader::SetVariantsEnabled(true);
        GLTest::TearDown();
    }

    /// Covered pixels of the centre row and column (red above one half) and their centroid.
    void ExpectSpriteAroundCentre(float halfWidthPixels)
    {
        const std::vector<glm::vec4> image = m_target->ReadAll();
        float sumX = 0, sumY = 0, count = 0;
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x)
                if (image[static_cast<size_t>(y * SIZE + x)].r > 0.5f)
                {
                    // The half moves the sum from a pixel's corner to its centre. A sprite
                    // covering columns 26 to 37 then averages to exactly 32.0.
                    sumX += float(x) + 0.5f;
                    sumY += float(y) + 0.5f;
                    count += 1;
                }
        // Guards the divisions below: with nothing drawn the count would be 0. The ASSERT leaves
        // only this helper, and the calling test carries on.
        ASSERT_GT(count, 0.0f);
        EXPECT_NEAR(sumX / count, SIZE / 2.0f, 0.6f);
        EXPECT_NEAR(sumY / count, SIZE / 2.0f, 0.6f);
        // A half-width of 5.54 pixels gives a square of 11.09 by 11.09, about 123 pixels. The
        // tolerance is then 0.25 * 123 + 4, about 35, so counts from 89 to 157 pass. The fixed 4
        // keeps some slack for tiny sprites, where a quarter of the area is less than the rounding
        // at the border.
        const float expectedArea = (2 * halfWidthPixels) * (2 * halfWidthPixels);
        EXPECT_NEAR(count, expectedArea, expectedArea * 0.25f + 4.0f);
    }

    /// Half the sprite's width in pixels for a world half-width at the camera's distance 5.
    float PixelsFor(float worldHalfWidth) const
    {
        // Divides by the view's half-width at distance 5 (2.887 units) and scales to half the
        // image (32 pixels). A half-width of 0.5 becomes 0.5 / 2.887 * 32 = 5.54 pixels.
        return worldHalfWidth / (5.0f * std::tan(glm::radians(30.0f))) * (SIZE / 2.0f);
    }

    std::shared_ptr<Texture> m_white;
    Camera m_camera;
    LightData m_lights;
    // Made in SetUp() because creating its GL objects needs a current context. It stays null when
    // the test is skipped.
    std::unique_ptr<passtest::FloatTarget> m_target;
};

TEST_F(ParticleShadersTest, DustPointBecomesACentredSpriteAndWritesNoDepth)
{
    auto shader =
        passtest::BuildProgram<DustParticleShader>("dustParticle.vert", "dustParticle.frag", "dustParticle.geom");
    ASSERT_TRUE(shader);
    DustParticleSystem dust(1);
    dust.RandomizeScalar1(0.5f, 0.5f); // sprite size
    dust.RandomizeScalar2(0.4f, 0.4f);
    dust.SetTexture(m_white);
    dust.CreateBuffers();
    dust.m_time = 0.0f;

    m_target->Begin(glm::vec4(0, 0, 0, 1));
    glEnable(GL_BLEND); // already on before the call: must be off afterwards
    shader->Bind();
    shader->Render(m_camera, m_lights, dust);
    shader->Unbind();
    // 1.0 is the cleared far value. A sprite that wrote depth at the centre would leave something
    // smaller here.
    EXPECT_EQ(m_target->Depth(SIZE / 2, SIZE / 2), 1.0f);
    m_target->End();
    // Comes after End(), because the check also wants frame buffer 0 to be bound for drawing.
    passtest::ExpectDefaultState();
    m_target->Keep("dust");
    // The dust size counts as a half-width: 0.5 reaches 0.5 units to each side of the centre. The
    // smoke test halves its size instead.
    ExpectSpriteAroundCentre(PixelsFor(0.5f));
    dust.DeleteBuffers();
}

TEST_F(ParticleShadersTest, SmokePuffBecomesACentredSpriteAndWritesNoDepth)
{
    auto shader =
        passtest::BuildProgram<SmokeParticleShader>("smokeParticle.vert", "smokeParticle.frag", "smokeParticle.geom");
    ASSERT_TRUE(shader);
    // The first value is the puff's size and the third the number of particles. One particle is
    // enough, and index 0 below is then the only valid one.
    SmokeParticleSystem smoke(1.2f, 0.0f, 1, 1.0f, 10.0f, 10.0f);
    smoke.SetTexture(m_white);
    smoke.CreateBuffers();
    // One puff at the emitter, unturned, at age 0.
    smoke.GetParticles()[0] = SmokeParticleSystem::Particle{0.0f, 10.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    // Has to follow the overwrite of particle 0, so that the draw works from the puff set by hand.
    // The step of 0 keeps it at the age given there.
    smoke.Update(0.0f, m_camera.GetWorldPosition());

    m_target->Begin(glm::vec4(0, 0, 0, 1));
    shader->Bind();
    shader->Render(m_camera.GetProjectionMatrix(), m_camera.GetViewMatrix(), m_camera.GetWorldPosition(),
                   m_camera.GetUpDirection(), m_lights, smoke);
    shader->Unbind();
    EXPECT_EQ(m_target->Depth(SIZE / 2, SIZE / 2), 1.0f);
    m_target->End();
    passtest::ExpectDefaultState();
    m_target->Keep("smoke");
    // The size is the puff's full width.
    ExpectSpriteAroundCentre(PixelsFor(0.6f));
    smoke.DeleteBuffers();
}

// Guards against dropping a particle because its point alone is outside the view. The point lies
// 0.3 units beyond the edge while the sprite reaches 0.5 units, so part of it must still appear,
// and this is tried on all four sides.
TEST_F(ParticleShadersTest, DustSpriteWhoseCentreIsOutsideTheViewStillDrawsItsVisiblePart)
{
    auto shader =
        passtest::BuildProgram<DustParticleShader>("dustParticle.vert", "dustParticle.frag", "dustParticle.geom");
    ASSERT_TRUE(shader);
    // The view's half-width at the sprites' depth; each sprite reaches 0.2 into the view.
    const float edge = 5.0f * std::tan(glm::radians(30.0f));
    struct Case
    {
        glm::vec2 centre;
        int x, y; ///< a pixel the visible part covers
    };
    // On the right side the edge is at 2.887 and the centre at 3.187, so the sprite starts at
    // 2.687. That is 0.2 units or about 2.2 pixels inside the view, enough to cover column 63
    // completely. The other three cases mirror this.
    for (const Case& c : {Case{{-edge - 0.3f, 0.0f}, 0, SIZE / 2}, Case{{edge + 0.3f, 0.0f}, SIZE - 1, SIZE / 2},
                          Case{{0.0f, -edge - 0.3f}, SIZE / 2, 0}, Case{{0.0f, edge + 0.3f}, SIZE / 2, SIZE - 1}})
    {
        SCOPED_TRACE(testing::Message() << "centre " << c.centre.x << ", " << c.centre.y);
        DustParticleSystem dust(1);
        // Equal lower and upper bounds pin the random coordinate to one value.
        dust.RandomizeX(c.centre.x, c.centre.x, DustParticleSystem::Distribution_Uniform);
        dust.RandomizeY(c.centre.y, c.centre.y, DustParticleSystem::Distribution_Uniform);
        dust.RandomizeScalar1(0.5f, 0.5f);
        dust.SetTexture(m_white);
        dust.CreateBuffers();
        m_target->Begin(glm::vec4(0, 0, 0, 1));
        shader->Bind();
        shader->Render(m_camera, m_lights, dust);
        shader->Unbind();
        m_target->End();
        EXPECT_GT(m_target->Pixel(c.x, c.y).r, 0.5f);
        // Beyond its reach the view stays clear.
        EXPECT_LT(m_target->Pixel(SIZE / 2, SIZE / 2).r, 0.01f);
        dust.DeleteBuffers();
    }
}

// Compares drawing with and without the selection of particles in view, at several times. The
// selection may only leave out particles that add nothing to the image, so both images have to be
// equal in every component, without a tolerance.
TEST_F(ParticleShadersTest, DustLeftOutOfViewDrawsWhatSendingEveryParticleDraws)
{
    auto shader =
        passtest::BuildProgram<DustParticleShader>("dustParticle.vert", "dustParticle.frag", "dustParticle.geom");
    ASSERT_TRUE(shader);
    // A cloud over three times the view's width, deep enough to cross the near plane, with
    // rates that carry motes from outside into the view and back.
    DustParticleSystem dust(600);
    // A fixed seed keeps the cloud, and with it the bounds on inView below, the same from run to
    // run.
    dust.SetSeed(3);
    dust.RandomizeX(-9.0f, 9.0f, DustParticleSystem::Distribution_Uniform);
    dust.RandomizeY(-9.0f, 9.0f, DustParticleSystem::Distribution_Uniform);
    // With the camera at z = 5 and the near plane at distance 1, particles with z between 4 and
    // 4.6 lie in front of the near plane, while the rest are beyond it.
    dust.RandomizeZ(-4.0f, 4.6f, DustParticleSystem::Distribution_Uniform);
    dust.RandomizeScalar1(0.05f, 0.3f);
    dust.RandomizeScalar2(0.3f, 3.0f);
    dust.SetTexture(m_white);
    dust.CreateBuffers();
    const glm::mat4 clipFromWorld = m_camera.GetProjectionMatrix() * m_camera.GetViewMatrix();
    // The selection is also called directly, with the reach constant of the shader, to learn how
    // many particles it keeps.
    const GLsizei inView = dust.SelectDrawnParticles(clipFromWorld, DustParticleShader::DRIFT_REACH);
    // The two bounds keep the comparison meaningful. More than 50 particles kept means there is
    // something to see, and fewer than 300 of the 600 means that over half are really left out.
    EXPECT_GT(inView, 50);
    EXPECT_LT(inView, 300);

    // Draws one complete frame with the selection on or off and returns its pixels. The target is
    // cleared each time, so nothing of an earlier shot remains.
    auto shoot = [&](bool skips)
    {
        shader->SetSkipsParticlesOutOfView(skips);
        m_target->Begin(glm::vec4(0, 0, 0, 1));
        shader->Bind();
        shader->Render(m_camera, m_lights, dust);
        shader->Unbind();
        m_target->End();
        return m_target->ReadAll();
    };
    for (float time : {0.0f, 1.3f, 2.9f, 4.4f, 7.7f, 12.5f})
    {
        SCOPED_TRACE(testing::Message() << "time " << time);
        dust.m_time = time;
        // The full draw is the reference. It is repeated after the selecting draw to show that a
        // selection leaves nothing behind, such as a shortened particle list, that would change a
        // later full draw.
        const std::vector<glm::vec4> every = shoot(false);
        EXPECT_EQ(shoot(true), every);
        EXPECT_EQ(shoot(false), every);
    }
    dust.DeleteBuffers();
}

/// Lights and three hand-filled shadow slots with values of their own, to be read back.
LightData LightsToReadBack()
{
    LightData lights;
    lights.m_numPosLights = 1;
    lights.m_posLightPosition[0] = glm::vec3(1, 2, 3);
    lights.m_numSpotLights = 2;
    lights.m_spotLightPosition[0] = glm::vec3(-1, 4, 2);
    // The directions are deliberately not of unit length, here 2 and below the root of 2. Code
    // that normalised them before the upload would fail the comparison.
    lights.m_spotLightDirection[0] = glm::vec3(0, -2, 0);
    lights.m_spotLightPosition[1] = glm::vec3(3, 1, -2);
    lights.m_spotLightDirection[1] = glm::vec3(1, 0, 1);
    ShadowSlot* slots[3] = {&lights.m_dirLightShadow, &lights.m_spotLightShadow0, &lights.m_spotLightShadow1};
    for (int i = 0; i < 3; ++i)
    {
        slots[i]->m_enabled = 1;
        slots[i]->m_textureMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(float(i + 1), 0.5f, -float(i)));
        // Each slot and each axis differs: slot 0 gets 1/256 by 1/128, slot 1 gets 1/512 by 1/256
        // and slot 2 gets 1/1024 by 1/512. Swapped slots or swapped axes therefore show up as a
        // mismatch.
        slots[i]->m_texelSize = glm::vec2(1.0f / float(256 << i), 1.0f / float(128 << i));
    }
    return lights;
}

glm::vec3 ReadVec3(GLuint program, const char* name)
{
    // If the name is not an active uniform, the location is -1 and GL leaves the output alone. The
    // -99 then stays and matches none of the expected light values.
    glm::vec3 value(-99.0f);
    glGetUniformfv(program, glGetUniformLocation(program, name), &value.x);
    return value;
}

/// What both particle programs must hold after a draw: lights and shadow matrices in world
/// space as the LightData has them (particles are world points, not view-space ones).
void ExpectWorldSpaceLightsAndShadowMatrices(GLuint program, const LightData& lights)
{
    EXPECT_EQ(ReadVec3(program, "posLightPosition[0]"), lights.m_posLightPosition[0]);
    EXPECT_EQ(ReadVec3(program, "spotLightPosition[0]"), lights.m_spotLightPosition[0]);
    EXPECT_EQ(ReadVec3(program, "spotLightPosition[1]"), lights.m_spotLightPosition[1]);
    EXPECT_EQ(ReadVec3(program, "spotLightDirection[0]"), lights.m_spotLightDirection[0]);
    EXPECT_EQ(ReadVec3(program, "spotLightDirection[1]"), lights.m_spotLightDirection[1]);
    const ShadowSlot* slots[3] = {&lights.m_dirLightShadow, &lights.m_spotLightShadow0, &lights.m_spotLightShadow1};
    const char* names[3] = {"dirLightTextureModelMatrix", "spotLightTextureModelMatrix0",
                            "spotLightTextureModelMatrix1"};
    for (int i = 0; i < 3; ++i)
    {
        // Starts at zero for the same reason: the expected matrices have ones on their diagonal,
        // so a query that fails cannot pass.
        glm::mat4 matrix(0.0f);
        glGetUniformfv(program, glGetUniformLocation(program, names[i]), &matrix[0][0]);
        EXPECT_EQ(matrix, slots[i]->m_textureMatrix) << names[i];
    }
}

TEST_F(ParticleShadersTest, ProgramsReceiveWorldSpaceLightsShadowMatricesAndTexelSizes)
{
    auto dustShader =
        passtest::BuildProgram<DustParticleShader>("dustParticle.vert", "dustParticle.frag", "dustParticle.geom");
    auto smokeShader =
        passtest::BuildProgram<SmokeParticleShader>("smokeParticle.vert", "smokeParticle.frag", "smokeParticle.geom");
    ASSERT_TRUE(dustShader && smokeShader);
    // The generic programs draw: their uniforms are read back.
    Shader::SetVariantsEnabled(false);
    // Both programs declare eight lights of each kind.
    for (const LightLimits* limits :
         {static_cast<LightLimits*>(dustShader.get()), static_cast<LightLimits*>(smokeShader.get())})
    {
        EXPECT_EQ(limits->GetDirCapacity(), 8u);
        EXPECT_EQ(limits->GetPosCapacity(), 8u);
        EXPECT_EQ(limits->GetSpotCapacity(), 8u);
    }
    // The limits start at one spot light (see ParticleLimitsStartAtOneSixOneAndTheExLimitsApply).
    // They are raised to two because the lights read back contain two spots.
    dustShader->SetLightLimits(1, 6, 2);
    smokeShader->SetLightLimits(1, 6, 2);
    // A camera away from the origin and turned: view space differs from world space.
    m_camera.SetPosition({2, 1, 6});
    // The turn is needed for the spot directions. Moving the camera alone leaves a direction
    // unchanged in view space, and then only the positions could tell the two spaces apart.
    m_camera.RotateY(20.0f);
    const LightData lights = LightsToReadBack();

    DustParticleSystem dust(1);
    dust.SetTexture(m_white);
    dust.CreateBuffers();
    SmokeParticleSystem smoke(1.0f, 0.0f, 1, 1.0f, 10.0f, 10.0f);
    smoke.SetTexture(m_white);
    smoke.CreateBuffers();
    smoke.Update(0.0f, m_camera.GetWorldPosition());

    m_target->Begin(glm::vec4(0, 0, 0, 1));
    dustShader->Bind();
    dustShader->Render(m_camera, lights, dust);
    {
        SCOPED_TRACE("dust");
        // Reads the uniforms after Render(), since that call receives the lights. The values
        // belong to the program object, so binding another program later does not alter them.
        ExpectWorldSpaceLightsAndShadowMatrices(dustShader->m_programHandle, lights);
    }
    smokeShader->Bind();
    smokeShader->Render(m_camera.GetProjectionMatrix(), m_camera.GetViewMatrix(), m_camera.GetWorldPosition(),
                        m_camera.GetUpDirection(), lights, smoke);
    {
        SCOPED_TRACE("smoke");
        const GLuint p = smokeShader->m_programHandle;
        ExpectWorldSpaceLightsAndShadowMatrices(p, lights);
        // Each slot its own texel size (the maps may differ in size).
        const char* names[3] = {"pixelSize", "pixelSize1", "pixelSize2"};
        const ShadowSlot* slots[3] = {&lights.m_dirLightShadow, &lights.m_spotLightShadow0, &lights.m_spotLightShadow1};
        for (int i = 0; i < 3; ++i)
        {
            glm::vec2 texel(-1.0f);
            glGetUniformfv(p, glGetUniformLocation(p, names[i]), &texel.x);
            EXPECT_EQ(texel, slots[i]->m_texelSize) << names[i];
        }
    }
    smokeShader->Unbind();
    m_target->End();
    // Clears texture units 1 to 3 and makes unit 0 active again, so that later tests do not start
    // with bindings from this one.
    for (int unit = 1; unit <= 3; ++unit)
    {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    dust.DeleteBuffers();
    smoke.DeleteBuffers();
}

// With a directional limit of 0 the sun in the LightData must not reach the sprite, neither
// through the generic program nor through a variant built for these lights.
TEST_F(ParticleShadersTest, ExDustProgramWithNoDirectionalLimitIgnoresTheSun)
{
    auto shader =
        passtest::BuildProgram<DustParticleShader>("dustParticleEx.vert", "dustParticleEx.frag", "dustParticleEx.geom");
    DustParticleSystem dust(1);
    dust.RandomizeScalar1(0.5f, 0.5f);
    dust.SetTexture(m_white);
    dust.CreateBuffers();
    // A fresh LightData is used instead of m_lights, whose full white ambient light would brighten
    // the sprite and hide the result.
    LightData lights;
    lights.m_numDirLights = 1;
    lights.m_dirLightDiffuseColor[0] = glm::vec3(1.0f);
    for (bool variants : {false, true})
    {
        SCOPED_TRACE(variants ? "variant" : "generic");
        Shader::SetVariantsEnabled(variants);
        shader->SetLightLimits(0, 3, 2);
        m_target->Begin(glm::vec4(0, 0, 0, 1));
        shader->Bind();
        shader->Render(m_camera, lights, dust);
        // Starts at 99 so that a query which writes nothing cannot be mistaken for an uploaded 0.
        GLuint uploaded = 99;
        glGetUniformuiv(shader->m_programHandle, glGetUniformLocation(shader->m_programHandle, "numDirLights"),
                        &uploaded);
        shader->Unbind();
        m_target->End();
        // The uniform is judged for the generic draw only. With variants on, the black sprite is
        // the evidence.
        if (!variants)
        {
            EXPECT_EQ(uploaded, 0u);
        }
        // No ambient and no light: the sprite is black.
        EXPECT_LT(m_target->Pixel(SIZE / 2, SIZE / 2).r, 0.01f);
    }
    dust.DeleteBuffers();
}

/// A sun, two positional lights and two spots, each shadow slot on a map of its own whose left
/// half is nearer to its light than the particles: the particles there are in its shadow.
class ParticleVariantTest : public ParticleShadersTest
{
protected:
    void SetUp() override
    {
        ParticleShadersTest::SetUp();
        // An ASSERT that fails in the base SetUp() returns only from there, so the fatal failure
        // is checked as well as the skip. Otherwise the code below would work on a half-built
        // fixture.
        if (IsSkipped() || HasFatalFailure())
            return;
        std::vector<glm::vec4> depths;
        // Fills 8 by 8 texels row by row: columns 0 to 3 hold 0.3, columns 4 to 7 hold 1.0. A
        // particle at depth 0.5 is behind 0.3 and so in shadow on the left, and in front of 1.0
        // and so lit on the right.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                depths.push_back(glm::vec4(x < 4 ? 0.3f : 1.0f));
        m_lights.m_ambientLightColor = glm::vec3(0.1f);
        m_lights.m_numDirLights = 1;
        m_lights.m_dirLightDiffuseColor[0] = glm::vec3(0.5f, 0.2f, 0.1f);
        m_lights.m_numPosLights = 2;
        m_lights.m_posLightPosition[0] = glm::vec3(-2.0f, 1.0f, 1.0f);
        m_lights.m_posLightPosition[1] = glm::vec3(2.0f, -1.0f, 0.0f);
        m_lights.m_posLightDiffuseColor[0] = glm::vec3(0.0f, 0.3f, 0.0f);
        m_lights.m_posLightDiffuseColor[1] = glm::vec3(0.0f, 0.0f, 0.4f);
        m_lights.m_posLightLinearAttenuation[0] = 0.1f;
        m_lights.m_posLightQuadraticAttenuation[1] = 0.05f;
        m_lights.m_numSpotLights = 2;
        for (int i = 0; i < 2; ++i)
        {
            // The spots stand at x = -1 and x = 1, both at z = 4 and looking down the negative z
            // axis. The cutoff cosine 0.8 is an angle of about 37 degrees, a radius of 3 units on
            // the plane z = 0.
            m_lights.m_spotLightPosition[i] = glm::vec3(float(i) * 2.0f - 1.0f, 0.0f, 4.0f);
            m_lights.m_spotLightDirection[i] = glm::vec3(0.0f, 0.0f, -1.0f);
            m_lights.m_spotLightDiffuseColor[i] = glm::vec3(0.3f, 0.3f, 0.0f);
            m_lights.m_spotLightCosCutoff[i] = 0.8f;
            m_lights.m_spotLightCosCutoffWidth[i] = 0.1f;
        }
        ShadowSlot* slots[3] = {&m_lights.m_dirLightShadow, &m_lights.m_spotLightShadow0, &m_lights.m_spotLightShadow1};
        for (int i = 0; i < 3; ++i)
        {
            m_maps[i] = std::make_unique<passtest::TestTexture>(8, 8, depths);
            slots[i]->m_enabled = 1;
            // The slot carries only the GL name, so the texture in m_maps has to stay alive until
            // the last draw that uses these lights.
            slots[i]->m_depthTexture = m_maps[i]->Handle();
            slots[i]->m_texelSize = glm::vec2(1.0f / 8.0f);
            // World x and y from -2 to 2 onto the map, every particle at depth 0.5.
            slots[i]->m_textureMatrix = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, 0.5f, 0.5f)) *
                                        glm::scale(glm::mat4(1.0f), glm::vec3(0.25f, 0.25f, 0.0f));
        }
    }

    /// Every pixel of one draw, with the light variants on or off.
    std::vector<glm::vec4> Shoot(bool variants, const std::function<void()>& draw)
    {
        Shader::SetVariantsEnabled(variants);
        m_target->Begin(glm::vec4(0, 0, 0, 1));
        draw();
        m_target->End();
        // Switched back on at once, so the setting does not leak into whatever the test does next.
        Shader::SetVariantsEnabled(true);
        return m_target->ReadAll();
    }

    // Owns the three depth textures whose handles the shadow slots of m_lights refer to.
    std::unique_ptr<passtest::TestTexture> m_maps[3];
};

/// Sprites spread over the view, each lit by what reaches its place.
DustParticleSystem SpreadDust()
{
    // Positions from -2 to 2 span just the area the shadow maps cover, so sprites land in both the
    // shadowed and the lit half. The texture and the GL buffers are left to the caller, after the
    // system has been returned.
    DustParticleSystem dust(64);
    dust.SetSeed(7);
    dust.RandomizeX(-2.0f, 2.0f, DustParticleSystem::Distribution_Uniform);
    dust.RandomizeY(-2.0f, 2.0f, DustParticleSystem::Distribution_Uniform);
    dust.RandomizeScalar1(0.15f, 0.15f);
    dust.RandomizeScalar2(0.3f, 0.6f);
    return dust;
}

// Draws the same dust through the generic program and through the variant for the current lights,
// and expects equal images. The plain program runs with a directional limit of 8, the Ex program
// with 0.
TEST_F(ParticleVariantTest, DustVariantsDrawWhatTheGenericProgramsDraw)
{
    DustParticleSystem dust = SpreadDust();
    dust.SetTexture(m_white);
    dust.CreateBuffers();
    dust.m_time = 1.5f;
    struct Case
    {
        const char* program;
        uint32_t dirLimit;
    };
    for (const Case& c : {Case{"dustParticle", 8}, Case{"dustParticleEx", 0}})
    {
        SCOPED_TRACE(c.program);
        const std::string name = c.program;
        auto shader = passtest::BuildProgram<DustParticleShader>(name + ".vert", name + ".frag", name + ".geom");
        ASSERT_TRUE(shader);
        // All three slots in use, then the second spot without its map.
        for (int spotShadow1 : {1, 0})
        {
            // Turning this slot off changes the combination a variant is chosen by, so the second
            // pass asks for a different variant than the first.
            m_lights.m_spotLightShadow1.m_enabled = spotShadow1;
            shader->SetLightLimits(c.dirLimit, 8, 8);
            auto draw = [&]
            {
                shader->Bind();
                shader->Render(m_camera, m_lights, dust);
                shader->Unbind();
            };
            const std::vector<glm::vec4> generic = Shoot(false, draw);
            const std::vector<glm::vec4> variant = Shoot(true, draw);
            EXPECT_EQ(generic, variant) << "second spot's shadow " << spotShadow1;
            // Two black images would also be equal. The sum over all pixels proves that light
            // reached the sprites.
            float lit = 0.0f;
            for (const glm::vec4& pixel : variant)
                lit += pixel.r + pixel.g + pixel.b;
            EXPECT_GT(lit, 1.0f);
        }
        // One variant per combination of lights and slots, built once.
        EXPECT_EQ(shader->GetVariantCount(), 2u);
    }
    dust.DeleteBuffers();
}

// The smoke counterpart of the dust comparison. The lights stay the same throughout, so each
// program needs a single variant.
TEST_F(ParticleVariantTest, SmokeVariantsDrawWhatTheGenericProgramsDraw)
{
    SmokeParticleSystem smoke(0.8f, 0.5f, 24, 0.8f, 10.0f, 10.0f);
    smoke.Seed(11);
    smoke.SetTexture(m_white);
    smoke.CreateBuffers();
    // Advances the seeded system once, before the shots. Both draws then see the same puffs,
    // because nothing updates the system between them.
    smoke.Update(3.0f, m_camera.GetWorldPosition());
    for (const char* program : {"smokeParticle", "smokeParticleEx"})
    {
        SCOPED_TRACE(program);
        const std::string name = program;
        // No limits are set on the new shader, so those its class starts with apply to the generic
        // and the variant draw alike.
        auto shader = passtest::BuildProgram<SmokeParticleShader>(name + ".vert", name + ".frag", name + ".geom");
        ASSERT_TRUE(shader);
        auto draw = [&]
        {
            shader->Bind();
            shader->Render(m_camera.GetProjectionMatrix(), m_camera.GetViewMatrix(), m_camera.GetWorldPosition(),
                           m_camera.GetUpDirection(), m_lights, smoke);
            shader->Unbind();
        };
        const std::vector<glm::vec4> generic = Shoot(false, draw);
        const std::vector<glm::vec4> variant = Shoot(true, draw);
        EXPECT_EQ(generic, variant);
        EXPECT_EQ(shader->GetVariantCount(), 1u);
    }
    smoke.DeleteBuffers();
}

} // namespace
} // namespace tav
