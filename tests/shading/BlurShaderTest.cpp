// The two blurs spread a bright pixel along their own axis only, and stop at depth edges.
#include "tests/shading/PassTestSupport.h"

#include "shading/BlurH.h"
#include "shading/BlurV.h"
#include "tests/support/GLTestContext.h"

namespace tav
{
namespace
{

constexpr int SIZE = 32;
constexpr int MID = 16;

// The fixture runs one blur pass over a single white pixel on black, so whatever red a test reads
// elsewhere was carried there by the shader.
class BlurShaderTest : public GLTest
{
protected:
    // normalDepth needs SIZE * SIZE texels, row by row like the source. The pixels are read back
    // only after the target has ended and the default state has been checked.
    std::vector<glm::vec4> Blur(BlurShader& shader, const std::vector<glm::vec4>& normalDepth)
    {
        std::vector<glm::vec4> source(SIZE * SIZE, glm::vec4(0, 0, 0, 1));
        source[MID * SIZE + MID] = glm::vec4(1, 1, 1, 1);
        passtest::TestTexture sourceTexture(SIZE, SIZE, source);
        passtest::TestTexture normalDepthTexture(SIZE, SIZE, normalDepth);
        passtest::FloatTarget target(SIZE, SIZE);
        target.Begin();
        shader.Bind();
        shader.Render(sourceTexture.Handle(), normalDepthTexture.Handle(), glm::vec2(1.0f / SIZE));
        shader.Unbind();
        target.End();
        passtest::ExpectDefaultState();
        return target.ReadAll();
    }
    // Red alone is enough because the source is grey. There is no bounds check, so x and y must
    // stay within 0 to SIZE - 1; the loops reach 12 to 20.
    static float At(const std::vector<glm::vec4>& image, int x, int y)
    {
        return image[static_cast<size_t>(y * SIZE + x)].r;
    }
    // One normal and one depth (w = 0.5) everywhere, so no edge holds the blur back.
    const std::vector<glm::vec4> m_flat = std::vector<glm::vec4>(SIZE * SIZE, glm::vec4(0, 0, 1, 0.5f));
};

TEST_F(BlurShaderTest, HorizontalBlurSpreadsAlongXOnly)
{
    auto blur = passtest::BuildProgram<BlurH>("Blur.vert", "BlurH.frag");
    ASSERT_TRUE(blur);
    const std::vector<glm::vec4> image = Blur(*blur, m_flat);
    for (int d = 1; d <= 4; ++d)
    {
        EXPECT_GT(At(image, MID + d, MID), 0.0f) << d;
        EXPECT_GT(At(image, MID - d, MID), 0.0f) << d;
        EXPECT_NEAR(At(image, MID + d, MID), At(image, MID - d, MID), 1e-6f);
        // Exact zero works here: off the blurred axis only black texels are summed.
        EXPECT_EQ(At(image, MID, MID + d), 0.0f) << d;
        EXPECT_EQ(At(image, MID, MID - d), 0.0f) << d;
    }
    // The centre must stay brightest, which equal weights would fail.
    EXPECT_GT(At(image, MID, MID), At(image, MID + 1, MID));
}

TEST_F(BlurShaderTest, VerticalBlurSpreadsAlongYOnly)
{
    auto blur = passtest::BuildProgram<BlurV>("Blur.vert", "BlurV.frag");
    ASSERT_TRUE(blur);
    const std::vector<glm::vec4> image = Blur(*blur, m_flat);
    for (int d = 1; d <= 4; ++d)
    {
        EXPECT_GT(At(image, MID, MID + d), 0.0f) << d;
        EXPECT_GT(At(image, MID, MID - d), 0.0f) << d;
        EXPECT_EQ(At(image, MID + d, MID), 0.0f) << d;
        EXPECT_EQ(At(image, MID - d, MID), 0.0f) << d;
    }
}

TEST_F(BlurShaderTest, BlurStopsAtADepthEdge)
{
    auto blur = passtest::BuildProgram<BlurH>("Blur.vert", "BlurH.frag");
    std::vector<glm::vec4> edge = m_flat;
    // Columns 18 and up move to depth 0.9, while column 17 keeps the bright pixel's 0.5.
    for (int y = 0; y < SIZE; ++y)
        for (int x = MID + 2; x < SIZE; ++x)
            edge[static_cast<size_t>(y * SIZE + x)].w = 0.9f;
    const std::vector<glm::vec4> image = Blur(*blur, edge);
    EXPECT_GT(At(image, MID + 1, MID), 0.0f);
    // Two and three pixels away is within the reach proven on flat depth, so zero here comes from
    // the edge.
    EXPECT_EQ(At(image, MID + 2, MID), 0.0f);
    EXPECT_EQ(At(image, MID + 3, MID), 0.0f);
}

} // namespace
} // namespace tav
