// Heat distortion moves the picture only where the heat mask is lit, and by as much as its
// strength, the effect scale and the heat give, in both composites that draw it.
#include "tests/shading/PassTestSupport.h"

#include "demo/passes/CompositionPass.h"
#include "shading/DOFandHeatShader.h"
#include "shading/HeatDistortionShader.h"
#include "tests/support/GLTestContext.h"

#include <random>
#include <string>

namespace tav
{
namespace
{

class HeatDistortionShaderTest : public GLTest
{
};

std::vector<glm::vec4> RandomTexels(int count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(0.0f, 1.0f);
    std::vector<glm::vec4> texels(static_cast<size_t>(count));
    for (glm::vec4& t : texels)
        t = glm::vec4(value(random), value(random), value(random), 1.0f);
    return texels;
}

TEST_F(HeatDistortionShaderTest, BlackMaskReturnsTheInputAndALitMaskMovesIt)
{
    auto shader = passtest::BuildProgram<HeatDistortionShader>("heatDistortion.vert", "heatDistortion.frag");
    ASSERT_TRUE(shader);
    const int size = 64;
    const std::vector<glm::vec4> scene = RandomTexels(size * size, 1);
    passtest::TestTexture sceneTexture(size, size, scene);
    passtest::TestTexture noise(16, 16, RandomTexels(256, 2), GL_RGBA32F, true);
    passtest::TestTexture blackMask(1, 1, {glm::vec4(0, 0, 0, 1)});
    passtest::TestTexture litMask(1, 1, {glm::vec4(0.5f, 0.5f, 1.0f, 1.0f)});
    passtest::FloatTarget target(size, size);

    auto draw = [&](GLuint mask)
    {
        target.Begin();
        shader->Bind();
        shader->Render(sceneTexture.Handle(), noise.Handle(), 1.0f, 8.0f, mask, glm::vec4(1.0f), 3.5f);
        shader->Unbind();
        target.End();
        passtest::ExpectDefaultState();
        return target.ReadAll();
    };

    const std::vector<glm::vec4> unmoved = draw(blackMask.Handle());
    for (size_t i = 0; i < unmoved.size(); ++i)
        ASSERT_EQ(unmoved[i], scene[i]) << "pixel " << i;

    const std::vector<glm::vec4> moved = draw(litMask.Handle());
    size_t changed = 0;
    for (size_t i = 0; i < moved.size(); ++i)
        changed += moved[i] != scene[i] ? 1 : 0;
    EXPECT_GT(changed, moved.size() / 2);
}

// What a change of the distortion must keep, with what it does. The expectations below are worked
// out from these, never read back from the programs.
namespace heat
{
/// Shift, as a part of the picture's width and height, per unit of effect scale at full heat and
/// full noise: the drone's exhaust seen from close by (effect scale 6.5) moves the 1280-pixel-wide
/// window's picture by up to 12 pixels.
constexpr float STRENGTH = 0.0015f;
/// A noise channel's value v gives the direction 2v - 1 on its axis: 0.5 leaves it still.
float Direction(float noise)
{
    return 2.0f * noise - 1.0f;
}
} // namespace heat

TEST_F(HeatDistortionShaderTest, ShiftInPixelsIsStrengthTimesEffectScaleTimesHeatInBothComposites)
{
    auto heatOnly = passtest::BuildProgram<HeatDistortionShader>("heatDistortion.vert", "heatDistortion.frag");
    auto dofAndHeat = passtest::BuildProgram<DOFandHeatShader>("DOFandHEAT.vert", "DOFandHEAT.frag");
    ASSERT_TRUE(heatOnly && dofAndHeat);
    // The window's size. Each texel of the picture holds its own column and row; read with linear
    // filtering, a pixel then shows the (fractional) place it was sampled from.
    constexpr int WIDTH = 1280;
    constexpr int HEIGHT = 720;
    std::vector<glm::vec4> places(static_cast<size_t>(WIDTH * HEIGHT));
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            places[static_cast<size_t>(y * WIDTH + x)] = glm::vec4(x, y, 0, 1);
    passtest::TestTexture picture(WIDTH, HEIGHT, places, GL_RGBA32F, false, true);
    // Every pixel at the focus depth: the depth of field copies the distorted sample unblurred.
    constexpr float FOCUS = 0.7f;
    passtest::TestTexture depth(1, 1, {glm::vec4(FOCUS)});
    passtest::FloatTarget target(WIDTH, HEIGHT);

    struct Case
    {
        float heat;        ///< the mask's blue channel
        glm::vec2 noise;   ///< the noise texture's red and green
        float effectScale; ///< 6.5 near the heat sphere, 15 at 80 units from it
    };
    const Case cases[] = {
        {1.0f, {1.0f, 0.5f}, 6.5f},
        {0.5f, {0.0f, 0.5f}, 15.0f},
        {1.0f, {0.5f, 1.0f}, 10.0f},
        {0.0f, {1.0f, 1.0f}, 15.0f},
    };
    for (const Case& c : cases)
    {
        passtest::TestTexture mask(1, 1, {glm::vec4(0.0f, 0.0f, c.heat, 1.0f)});
        passtest::TestTexture noise(1, 1, {glm::vec4(c.noise, 0.0f, 1.0f)}, GL_RGBA32F, true);
        const glm::vec2 shift = glm::vec2(heat::Direction(c.noise.x), heat::Direction(c.noise.y)) * c.heat *
                                c.effectScale * heat::STRENGTH * glm::vec2(WIDTH, HEIGHT);
        for (bool withDepthOfField : {false, true})
        {
            target.Begin();
            if (withDepthOfField)
            {
                dofAndHeat->Bind();
                dofAndHeat->RenderTextures(picture.Handle(), depth.Handle(), WIDTH, HEIGHT, FOCUS,
                                           CompositionSettings::STANDARD_LENS_PIXELS, 3.5f, noise.Handle(),
                                           16.0f / 9.0f, c.effectScale, mask.Handle());
                dofAndHeat->Unbind();
            }
            else
            {
                heatOnly->Bind();
                heatOnly->Render(picture.Handle(), noise.Handle(), 16.0f / 9.0f, c.effectScale, mask.Handle(),
                                 glm::vec4(1.0f), 3.5f);
                heatOnly->Unbind();
            }
            target.End();
            const std::vector<glm::vec4> result = target.ReadAll();
            const std::string what = std::string(withDepthOfField ? "dof and heat" : "heat distortion") + ", heat " +
                                     std::to_string(c.heat) + ", scale " + std::to_string(c.effectScale);
            // A quarter of a pixel: a tenth more or less strength moves these by a pixel or more.
            for (const glm::ivec2& pixel : {glm::ivec2(640, 360), glm::ivec2(100, 80), glm::ivec2(1180, 640)})
            {
                const glm::vec4 seen = result[static_cast<size_t>(pixel.y * WIDTH + pixel.x)];
                EXPECT_NEAR(seen.r - static_cast<float>(pixel.x), shift.x, 0.25f) << what;
                EXPECT_NEAR(seen.g - static_cast<float>(pixel.y), shift.y, 0.25f) << what;
            }
        }
    }
}

} // namespace
} // namespace tav
