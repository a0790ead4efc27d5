// Light scattering: a bright dot of the mask streaks away from the light along the radial line.
#include "tests/shading/PassTestSupport.h"

#include "shading/GodRayShader.h"
#include "tests/support/GLTestContext.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace tav
{
namespace
{

constexpr int SIZE = 64;

class GodRayShaderTest : public GLTest
{
};

TEST_F(GodRayShaderTest, MaskDotBrightensAlongItsRadialLine)
{
    auto shader = passtest::BuildProgram<GodRayShader>("godray.vert", "godray.frag");
    ASSERT_TRUE(shader);
    std::vector<glm::vec4> mask(SIZE * SIZE, glm::vec4(0, 0, 0, 1));
    for (int y = 30; y <= 33; ++y)
        for (int x = 44; x <= 47; ++x)
            mask[static_cast<size_t>(y * SIZE + x)] = glm::vec4(1, 1, 1, 1);
    passtest::TestTexture maskTexture(SIZE, SIZE, mask);
    passtest::FloatTarget target(SIZE, SIZE);

    // The scenes' placement: the quarter quad stretched over the whole screen.
    const glm::mat4 placement = glm::ortho(0.0f, 1.0f, -1.0f, 0.0f, -10.0f, 40.0f);
    target.Begin();
    shader->Bind();
    // With an identity view-projection the light at the origin projects to the screen centre.
    shader->Render(placement, glm::mat4(1.0f), maskTexture.Handle(), glm::vec3(0.0f));
    shader->Unbind();
    target.End();
    passtest::ExpectDefaultState();
    target.Keep("godray");

    const float beyondDot = target.Pixel(58, 32).r;
    const float offTheLine = target.Pixel(58, 50).r;
    const float betweenLightAndDot = target.Pixel(38, 32).r;
    EXPECT_GT(beyondDot, 0.05f);
    EXPECT_LT(offTheLine, 0.01f);
    EXPECT_LT(betweenLightAndDot, 0.01f);
    // The streak fades with distance from the dot.
    EXPECT_GT(target.Pixel(50, 32).r, target.Pixel(62, 32).r);
}

// What a change of the god-ray program must keep, each with what it does. The expectations
// below are worked out from these by hand, never read back from the program.
namespace rays
{
/// Steps each pixel marches towards the light.
constexpr int SAMPLES = 64;
/// The march covers this part of the way to the light: it stops short of it, so the streaks do not
/// all gather onto the light's own pixel.
constexpr float DENSITY = 0.9f;
/// Each step counts this much of the one before: a streak fades away from what casts it.
constexpr float DECAY = 0.96f;
/// The mask brightness each step adds, before the decay.
constexpr float WEIGHT = 0.05f;
/// Scales the sum: a march through bright mask all the way adds 0.69, so that rays brighten the
/// sky without washing it out.
constexpr float EXPOSURE = 0.6f;

/// WEIGHT x (DECAY^first + ... + DECAY^(SAMPLES - 1)) x EXPOSURE: the brightness of a march whose
/// steps from number `first` on (counted from 0 at the pixel) lie on bright mask.
float BrightFrom(int first)
{
    return EXPOSURE * WEIGHT *
           (std::pow(DECAY, static_cast<float>(first)) - std::pow(DECAY, static_cast<float>(SAMPLES))) / (1.0f - DECAY);
}
} // namespace rays

TEST_F(GodRayShaderTest, StreakBeyondAnEdgeHasTheBrightnessItsConstantsGive)
{
    auto shader = passtest::BuildProgram<GodRayShader>("godray.vert", "godray.frag");
    ASSERT_TRUE(shader);
    // The mask is bright (sky) left of column 32 and dark right of it; the light sits on the
    // centre of column 4. A pixel right of the edge marches left, (column - 4) x 0.9 / 64 texels a
    // step; its first steps lie on the dark side, the rest on the bright one.
    constexpr int EDGE = 32;
    constexpr int LIGHT = 4;
    std::vector<glm::vec4> mask(SIZE * SIZE, glm::vec4(0, 0, 0, 1));
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < EDGE; ++x)
            mask[static_cast<size_t>(y * SIZE + x)] = glm::vec4(1, 1, 1, 1);
    passtest::TestTexture maskTexture(SIZE, SIZE, mask);
    passtest::FloatTarget target(SIZE, SIZE);
    target.Begin();
    shader->Bind();
    const float lightX = (LIGHT + 0.5f) / SIZE * 2.0f - 1.0f;
    shader->Render(glm::ortho(0.0f, 1.0f, -1.0f, 0.0f, -10.0f, 40.0f), glm::mat4(1.0f), maskTexture.Handle(),
                   glm::vec3(lightX, 0.0f, 0.0f));
    shader->Unbind();
    target.End();
    target.Keep("godray_edge");

    struct Case
    {
        int column;
        int darkSteps; ///< worked out by hand: steps from the pixel centre still right of the edge
    };
    // Pixel 33: 1.5 texels from the edge, 29 x 0.9 / 64 = 0.41 texels a step, so steps 1 to 3 (at
    // 0.41, 0.82, 1.22 texels) fall short of it. Pixel 39: 7.5 texels, 0.49 a step: 15 steps.
    // Pixel 47: 15.5 texels, 0.60 a step: 25 steps. Pixel 20 lies on the bright side: none.
    const Case cases[] = {{33, 3}, {39, 15}, {47, 25}, {20, 0}};
    for (const Case& c : cases)
    {
        const float step = rays::DENSITY * static_cast<float>(c.column - LIGHT) / rays::SAMPLES;
        const float toEdge = static_cast<float>(c.column) + 0.5f - EDGE;
        EXPECT_EQ(std::max(0, static_cast<int>(std::ceil(toEdge / step)) - 1), c.darkSteps) << "column " << c.column;
        // Within a level of an 8-bit picture: a tenth more or less of any constant moves one of
        // these at least by more than four levels.
        for (int row : {8, 32, 60})
            EXPECT_NEAR(target.Pixel(c.column, row).r, rays::BrightFrom(c.darkSteps), 1.0f / 255.0f)
                << "column " << c.column << ", row " << row;
    }
}

TEST_F(GodRayShaderTest, LightBehindTheCameraCastsNothing)
{
    auto shader = passtest::BuildProgram<GodRayShader>("godray.vert", "godray.frag");
    passtest::TestTexture white(1, 1, {glm::vec4(1)});
    passtest::FloatTarget target(8, 8);
    const glm::mat4 viewProjection = glm::perspective(glm::radians(60.0f), 1.0f, 1.0f, 10.0f);
    target.Begin();
    shader->Bind();
    shader->Render(glm::ortho(0.0f, 1.0f, -1.0f, 0.0f, -10.0f, 40.0f), viewProjection, white.Handle(),
                   glm::vec3(0, 0, 5));
    shader->Unbind();
    target.End();
    EXPECT_EQ(target.Pixel(4, 4), glm::vec4(0.0f));
}

} // namespace
} // namespace tav
