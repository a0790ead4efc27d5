// Depth of field: the plane at the focus depth comes through unchanged, other depths are blurred.
#include "tests/shading/PassTestSupport.h"

#include "assets/RenderTexture.h"
#include "shading/DOFandHeatShader.h"
#include "tests/support/GLTestContext.h"

namespace tav
{
namespace
{

class DOFandHeatShaderTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped())
            return;
        m_shader = passtest::BuildProgram<DOFandHeatShader>("DOFandHEAT.vert", "DOFandHEAT.frag");
        std::vector<glm::vec4> checker(SIZE * SIZE);
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x)
                checker[static_cast<size_t>(y * SIZE + x)] =
                    ((x / 4 + y / 4) % 2) ? glm::vec4(1, 1, 1, 1) : glm::vec4(0, 0, 0, 1);
        m_scene = checker;
        m_color = std::make_unique<passtest::TestTexture>(SIZE, SIZE, checker);
        // Every pixel at depth-buffer value 0.7.
        glGenTextures(1, &m_depth);
        glBindTexture(GL_TEXTURE_2D, m_depth);
        std::vector<float> depth(SIZE * SIZE, 0.7f);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, SIZE, SIZE, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                     depth.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        m_noise = std::make_unique<passtest::TestTexture>(1, 1, std::vector<glm::vec4>{glm::vec4(0.9f, 0.1f, 0, 1)});
        m_mask = std::make_unique<passtest::TestTexture>(1, 1, std::vector<glm::vec4>{glm::vec4(0, 0, 0, 1)});
    }
    void TearDown() override
    {
        if (m_depth != 0)
            glDeleteTextures(1, &m_depth);
        GLTest::TearDown();
    }

    std::vector<glm::vec4> Draw(float focus, GLuint mask = 0, float effectScale = 8.0f)
    {
        passtest::FloatTarget target(SIZE, SIZE);
        target.Begin();
        m_shader->Bind();
        m_shader->RenderTextures(m_color->Handle(), m_depth, SIZE, SIZE, focus, 1.0f, m_noise->Handle(), 1.0f,
                                 effectScale, mask != 0 ? mask : m_mask->Handle());
        m_shader->Unbind();
        target.End();
        passtest::ExpectDefaultState();
        return target.ReadAll();
    }

    static constexpr int SIZE = 64;
    std::shared_ptr<DOFandHeatShader> m_shader;
    std::vector<glm::vec4> m_scene;
    std::unique_ptr<passtest::TestTexture> m_color, m_noise, m_mask;
    GLuint m_depth = 0;
};

TEST_F(DOFandHeatShaderTest, InFocusPlaneEqualsItsInput)
{
    const std::vector<glm::vec4> result = Draw(0.7f);
    for (size_t i = 0; i < result.size(); ++i)
        for (int c = 0; c < 4; ++c)
            ASSERT_NEAR(result[i][c], m_scene[i][c], 1e-5f) << "pixel " << i;
}

TEST_F(DOFandHeatShaderTest, OutOfFocusPlaneIsBlurred)
{
    const std::vector<glm::vec4> result = Draw(0.2f);
    size_t grey = 0;
    for (const glm::vec4& p : result)
        grey += (p.r > 0.05f && p.r < 0.95f) ? 1 : 0;
    EXPECT_GT(grey, result.size() / 4);
}

TEST_F(DOFandHeatShaderTest, HeatMaskMovesThePictureWhereItIsLitOnly)
{
    // Left half of the mask black, right half hot (the blue channel carries the heat).
    passtest::TestTexture halfHot(2, 1, {glm::vec4(0, 0, 0, 1), glm::vec4(0, 0, 1, 1)});
    // The noise (0.9, 0.1) becomes the offset (0.8, -0.8) x 40 x 0.0015 = 3.07 pixels right and
    // down; in focus there is no blur, so a hot pixel shows the texel 3 right and 3 down.
    const std::vector<glm::vec4> result = Draw(0.7f, halfHot.Handle(), 40.0f);
    size_t moved = 0;
    for (int y = 3; y < SIZE; ++y)
        for (int x = 0; x < SIZE - 3; ++x)
        {
            const glm::vec4& pixel = result[static_cast<size_t>(y * SIZE + x)];
            const glm::vec4& same = m_scene[static_cast<size_t>(y * SIZE + x)];
            const glm::vec4& shifted = m_scene[static_cast<size_t>((y - 3) * SIZE + x + 3)];
            if (x < SIZE / 2)
            {
                ASSERT_NEAR(pixel.r, same.r, 1e-5f) << "cold pixel " << x << ", " << y;
            }
            else
            {
                ASSERT_NEAR(pixel.r, shifted.r, 1e-5f) << "hot pixel " << x << ", " << y;
                moved += pixel.r != same.r ? 1 : 0;
            }
        }
    EXPECT_GT(moved, static_cast<size_t>(SIZE * SIZE / 8)) << "the shift changes the checker's hot half";
}

TEST_F(DOFandHeatShaderTest, TargetWithoutDepthTextureIsReportedAndStillDrawn)
{
    RenderTexture* colourOnly = RenderTexture::GenerateColorOnly(GL_RGBA8, 8, 8);
    ASSERT_NE(colourOnly, nullptr);
    passtest::FloatTarget target(8, 8);
    LogCapture log;
    target.Begin(glm::vec4(0.5f));
    m_shader->Bind();
    m_shader->Render(*colourOnly, 0.5f, 0.0f, m_noise->Handle(), 1.0f, 8.0f, m_mask->Handle());
    m_shader->Unbind();
    target.End();
    EXPECT_TRUE(log.Contains("INFO:    There is no Depth Texture attached to RenderTexture")) << log.Text();
    EXPECT_FALSE(log.Contains("There is no Color Texture"));
    // The target's cleared colour texture was drawn over the grey clear.
    EXPECT_NE(target.Pixel(4, 4), glm::vec4(0.5f));
    delete colourOnly;
}

} // namespace
} // namespace tav
