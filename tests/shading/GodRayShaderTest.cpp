// Light scattering: a bright dot of the mask streaks away from the light along the radial line.
#include "tests/shading/PassTestSupport.h"

#include "shading/GodRayShader.h"
#include "tests/support/GLTestContext.h"

#include <glm/gtc/matrix_transform.hpp>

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
