// Depth of field: the plane at the focus depth comes through unchanged, other depths are blurred
// by as much as their depth from the focus gives, and a blurred bright point is a filled disc.
#include "tests/shading/PassTestSupport.h"

#include "assets/RenderTexture.h"
#include "demo/SceneBase.h"
#include "shading/DOFandHeatShader.h"
#include "tests/support/GLTestContext.h"

#include <algorithm>
#include <cmath>
#include <string>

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

// What a change of the depth of field must keep, with what it does. The expectations below are
// worked out from these, never read back from the program.
namespace focus
{
/// The depth range of the scenes' cameras, which the program reads eye depths back with.
constexpr float NEAR_PLANE = SceneBase::CAMERA_NEAR_PLANE;
constexpr float FAR_PLANE = SceneBase::CAMERA_FAR_PLANE;
/// Blur radius in pixels per unit of eye depth between a pixel and the focus: the scenes set the
/// focus point up to about two units before or behind the object they show (the drone, the jar, the
/// figure), which then stays within a pixel.
constexpr float BLUR_PIXELS_PER_UNIT = 0.5f;
/// The largest blur radius, reached twelve units from the focus.
constexpr float MAX_BLUR_PIXELS = 6.0f;

/// The depth-buffer value of a point at eye depth z.
float DepthBufferValue(float z)
{
    return FAR_PLANE * (z - NEAR_PLANE) / ((FAR_PLANE - NEAR_PLANE) * z);
}
float BlurRadius(float z, float zFocus)
{
    return std::min(BLUR_PIXELS_PER_UNIT * std::abs(z - zFocus), MAX_BLUR_PIXELS);
}
} // namespace focus

class DepthOfFieldPictureTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped())
            return;
        m_shader = passtest::BuildProgram<DOFandHeatShader>("DOFandHEAT.vert", "DOFandHEAT.frag");
        m_noise = std::make_unique<passtest::TestTexture>(1, 1, std::vector<glm::vec4>{glm::vec4(0.5f, 0.5f, 0, 1)});
        m_mask = std::make_unique<passtest::TestTexture>(1, 1, std::vector<glm::vec4>{glm::vec4(0, 0, 0, 1)});
    }

    /// The picture drawn through the depth of field with every pixel at eye depth z, focused at
    /// zFocus. The picture is read with linear filtering, as the scene target is.
    std::vector<glm::vec4> Draw(const std::vector<glm::vec4>& picture, float z, float zFocus)
    {
        passtest::TestTexture colour(SIZE, SIZE, picture, GL_RGBA32F, false, true);
        passtest::TestTexture depth(1, 1, {glm::vec4(focus::DepthBufferValue(z))});
        passtest::FloatTarget target(SIZE, SIZE);
        target.Begin();
        m_shader->Bind();
        m_shader->RenderTextures(colour.Handle(), depth.Handle(), SIZE, SIZE, focus::DepthBufferValue(zFocus), 1.0f,
                                 m_noise->Handle(), 1.0f, 8.0f, m_mask->Handle());
        m_shader->Unbind();
        target.End();
        passtest::ExpectDefaultState();
        return target.ReadAll();
    }

    static constexpr int SIZE = 64;
    std::shared_ptr<DOFandHeatShader> m_shader;
    std::unique_ptr<passtest::TestTexture> m_noise, m_mask;
};

TEST_F(DepthOfFieldPictureTest, EdgeIsSharpNearTheFocusAndBlurredByItsDepthFromIt)
{
    // White left of column EDGE, black from it on. A pixel takes light from the white side when
    // its blur reaches past the edge: the columns so lit on the black side, and those darkened on
    // the white side, measure the blur radius.
    constexpr int EDGE = 32;
    std::vector<glm::vec4> picture(SIZE * SIZE, glm::vec4(0, 0, 0, 1));
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < EDGE; ++x)
            picture[static_cast<size_t>(y * SIZE + x)] = glm::vec4(1, 1, 1, 1);

    struct Case
    {
        float z;      ///< the edge's eye depth
        float zFocus; ///< the focus point's
        int reach;    ///< worked out by hand: columns on each side that the blur reaches
    };
    // Focus ten units from the camera. 1.5 units behind or before it (the drone beside its focus
    // point): 0.75 pixels, the edge stays within the pixel on either side of it. Six units: 3
    // pixels. Thirty units behind: 15 pixels, clamped to 6. Focus twenty units away and the edge
    // six units before it: 3 pixels, as six units behind a focus at ten.
    const Case cases[] = {{11.5f, 10.0f, 1}, {8.5f, 10.0f, 1}, {16.0f, 10.0f, 3}, {4.0f, 10.0f, 3},
                          {40.0f, 10.0f, 6}, {14.0f, 20.0f, 3}};
    for (const Case& c : cases)
    {
        const float radius = focus::BlurRadius(c.z, c.zFocus);
        EXPECT_EQ(static_cast<int>(std::ceil(radius)), c.reach) << "z " << c.z;
        const std::vector<glm::vec4> result = Draw(picture, c.z, c.zFocus);
        const std::string what = "z " + std::to_string(c.z) + ", focus " + std::to_string(c.zFocus);
        // Each column's mean over its rows: the per-pixel turn of the taps averages out.
        std::vector<float> column(SIZE, 0.0f);
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x)
                column[static_cast<size_t>(x)] += result[static_cast<size_t>(y * SIZE + x)].r / SIZE;
        // The farthest taps stand at the blur radius (less the spread of the outermost tap, under a
        // tenth of it) and a filtered tap reads a texel up to a pixel away: the columns within
        // reach of the edge mix, those beyond it keep their colour exactly.
        for (int k = 0; k < SIZE / 2 - 1; ++k)
        {
            const float lit = column[static_cast<size_t>(EDGE + k)];
            const float dark = 1.0f - column[static_cast<size_t>(EDGE - 1 - k)];
            if (k < c.reach)
            {
                EXPECT_GT(lit, 0.01f) << what << ": column " << k << " right of the edge";
                EXPECT_GT(dark, 0.01f) << what << ": column " << k << " left of the edge";
            }
            else
            {
                EXPECT_EQ(lit, 0.0f) << what << ": column " << k << " right of the edge";
                EXPECT_EQ(dark, 0.0f) << what << ": column " << k << " left of the edge";
            }
            // The blur is a disc about the pixel: as much light crosses the edge as shade does.
            EXPECT_NEAR(lit, dark, 0.06f) << what << ": column " << k;
        }
    }
}

TEST_F(DepthOfFieldPictureTest, BrightPointAtFullBlurIsAFilledDisc)
{
    // One white texel on black, twenty units behind a focus at ten: the full blur radius.
    constexpr int POINT = SIZE / 2;
    std::vector<glm::vec4> picture(SIZE * SIZE, glm::vec4(0, 0, 0, 1));
    picture[static_cast<size_t>(POINT * SIZE + POINT)] = glm::vec4(1, 1, 1, 1);
    const float radius = focus::BlurRadius(30.0f, 10.0f);
    ASSERT_EQ(radius, focus::MAX_BLUR_PIXELS);
    const std::vector<glm::vec4> result = Draw(picture, 30.0f, 10.0f);

    // Light and lit pixels in the inner disc (out to half the radius) and in the ring beyond it.
    float innerLight = 0.0f, outerLight = 0.0f, total = 0.0f, farthest = 0.0f;
    int inner = 0, innerLit = 0, outer = 0, outerLit = 0;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
        {
            const float light = result[static_cast<size_t>(y * SIZE + x)].r;
            const float distance = std::hypot(static_cast<float>(x - POINT), static_cast<float>(y - POINT));
            total += light;
            if (light > 0.0f)
                farthest = std::max(farthest, distance);
            if (distance < radius / 2.0f)
            {
                ++inner;
                innerLight += light;
                innerLit += light > 0.0f ? 1 : 0;
            }
            else if (distance < radius)
            {
                ++outer;
                outerLight += light;
                outerLit += light > 0.0f ? 1 : 0;
            }
        }
    // The point's light is spread, not lost or made: each pixel averages its taps.
    EXPECT_NEAR(total, 1.0f, 0.2f);
    // Nothing lit beyond the radius and the filtered tap's pixel (and its diagonal).
    EXPECT_LT(farthest, radius + 1.5f);
    EXPECT_GT(farthest, radius - 1.0f);
    // A disc, not a ring of dots: the inner disc holds about its share of the light by area (a
    // quarter), and in both parts many pixels are lit, not a few clusters. A fixed pattern of 8 taps
    // lights at most 32 pixels, all of them on the taps' ring.
    const float innerShare = innerLight / (innerLight + outerLight);
    EXPECT_GT(innerShare, 0.25f / 2.0f);
    EXPECT_LT(innerShare, 0.25f * 2.0f);
    EXPECT_GT(innerLit, inner / 4) << innerLit << " of " << inner;
    EXPECT_GT(outerLit, outer / 4) << outerLit << " of " << outer;
}

} // namespace
} // namespace tav
