// Heat distortion moves the picture only where the heat mask is lit.
#include "tests/shading/PassTestSupport.h"

#include "shading/HeatDistortionShader.h"
#include "tests/support/GLTestContext.h"

#include <random>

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

} // namespace
} // namespace tav
