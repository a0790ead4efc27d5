// Depth of field: the plane at the focus depth comes through unchanged, other depths are blurred
// by as much as their depth from the focus gives, and a blurred bright point is a filled disc.
#include "tests/shading/PassTestSupport.h"

#include "assets/RenderTexture.h"
#include "demo/SceneBase.h"
#include "demo/passes/CompositionPass.h"
#include "shading/DOFandHeatShader.h"
#include "tests/support/GLTestContext.h"

#include <algorithm>
#include <cmath>
#include <limits>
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
        m_shader->RenderTextures(m_color->Handle(), m_depth, SIZE, SIZE, focus,
                                 CompositionSettings::STANDARD_LENS_PIXELS, 1.0f, m_noise->Handle(), 1.0f, effectScale,
                                 mask != 0 ? mask : m_mask->Handle());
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
    m_shader->Render(*colourOnly, 0.5f, CompositionSettings::STANDARD_LENS_PIXELS, 0.0f, m_noise->Handle(), 1.0f, 8.0f,
                     m_mask->Handle());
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
/// The standard lens: the blur radius in pixels is this times the difference between the inverse
/// eye depths of a pixel and of the focus (pixels x units). Focused 5 units out (the drone the
/// opening scene looks at) it keeps 4.3 to 6.6 units within a pixel; focused 32 units out (the open
/// sky of its last shot) everything from 12 units to the sky.
constexpr float LENS_PIXELS = 20.0f;
static_assert(LENS_PIXELS == CompositionSettings::STANDARD_LENS_PIXELS);
/// The largest blur radius.
constexpr float MAX_BLUR_PIXELS = 6.0f;
/// Where nothing was drawn, or the sky at the far plane: infinitely far.
constexpr float SKY = std::numeric_limits<float>::infinity();

/// The depth-buffer value of a point at eye depth z (the far value for the sky).
float DepthBufferValue(float z)
{
    return std::isinf(z) ? 1.0f : FAR_PLANE * (z - NEAR_PLANE) / ((FAR_PLANE - NEAR_PLANE) * z);
}
float BlurRadius(float z, float zFocus, float lensPixels = LENS_PIXELS)
{
    return std::min(lensPixels * std::abs(1.0f / z - 1.0f / zFocus), MAX_BLUR_PIXELS);
}
/// A blur of up to a pixel leaves the picture as it is.
constexpr float SHARP_PIXELS = 1.0f;
/// The mean distance of a uniform disc's points from a line through its centre, per unit of
/// radius (4 / 3 pi): how far, on average, a blurred edge's light crosses it.
constexpr float DISC_MEAN_SPREAD = 0.42441318f;
/// What a display shows of a linear value: 8-bit sRGB levels.
float DisplayLevel(float linear)
{
    const float v = std::clamp(linear, 0.0f, 1.0f);
    return 255.0f * (v <= 0.0031308f ? 12.92f * v : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f);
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

    /// The picture drawn through the depth of field, each pixel at the eye depth `depths` gives
    /// it (one value: every pixel), focused at zFocus. The picture is read with linear filtering,
    /// as the scene target is; the depths without, as a depth texture of the target's size is.
    std::vector<glm::vec4> Draw(const std::vector<glm::vec4>& picture, const std::vector<float>& depths, float zFocus,
                                float lensPixels = focus::LENS_PIXELS)
    {
        std::vector<glm::vec4> depthTexels;
        for (float z : depths)
            depthTexels.push_back(glm::vec4(focus::DepthBufferValue(z)));
        const int depthSize = depths.size() == 1 ? 1 : SIZE;
        passtest::TestTexture colour(SIZE, SIZE, picture, GL_RGBA32F, false, true);
        passtest::TestTexture depth(depthSize, depthSize, depthTexels);
        passtest::FloatTarget target(SIZE, SIZE);
        target.Begin();
        m_shader->Bind();
        m_shader->RenderTextures(colour.Handle(), depth.Handle(), SIZE, SIZE, focus::DepthBufferValue(zFocus),
                                 lensPixels, 1.0f, m_noise->Handle(), 1.0f, 8.0f, m_mask->Handle());
        m_shader->Unbind();
        target.End();
        passtest::ExpectDefaultState();
        return target.ReadAll();
    }
    std::vector<glm::vec4> Draw(const std::vector<glm::vec4>& picture, float z, float zFocus,
                                float lensPixels = focus::LENS_PIXELS)
    {
        return Draw(picture, std::vector<float>{z}, zFocus, lensPixels);
    }

    static glm::vec4 At(const std::vector<glm::vec4>& pixels, int x, int y)
    {
        return pixels[static_cast<size_t>(y * SIZE + x)];
    }

    static constexpr int SIZE = 64;
    std::shared_ptr<DOFandHeatShader> m_shader;
    std::unique_ptr<passtest::TestTexture> m_noise, m_mask;
};

TEST_F(DepthOfFieldPictureTest, EdgeIsBlurredByTheDifferenceOfTheInverseDepthsFromTheFocus)
{
    // White left of column EDGE, black from it on. A blurred edge is a ramp: the light that
    // crosses it, summed over the columns, is the blur's mean spread across the edge, which for a
    // disc of radius r is r x 4 / (3 pi). That sum measures the radius.
    constexpr int EDGE = 32;
    std::vector<glm::vec4> picture(SIZE * SIZE, glm::vec4(0, 0, 0, 1));
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < EDGE; ++x)
            picture[static_cast<size_t>(y * SIZE + x)] = glm::vec4(1, 1, 1, 1);

    struct Case
    {
        float z;      ///< the edge's eye depth
        float zFocus; ///< the focus point's
        float radius; ///< worked out by hand from the lens
        float lensPixels = focus::LENS_PIXELS;
    };
    // Focus ten units out: the edge 1.5 units behind or in front of it stays sharp (0.26 and
    // 0.35 pixels), five units from the camera it is blurred by 20 x (1/5 - 1/10) = 2 pixels, the
    // sky by 2 too. Focus three units out: 12 units away 5 pixels, 30 units 6.1 (clamped to 6).
    // Focus 32 units out, into the distance: the sky (0.63 pixels) and what stands 16 units out
    // (0.63) are sharp, 8 units out 1.9 pixels. A lens twice as wide (the door scene's) blurs the
    // same depths twice as much: focused 13 units out, the sky 3.1 pixels, a unit behind the
    // focus 0.22 (sharp), 26 units out 1.5.
    const float wide = 2.0f * focus::LENS_PIXELS;
    const Case cases[] = {{11.5f, 10.0f, 0.26f},           {8.5f, 10.0f, 0.35f},         {5.0f, 10.0f, 2.0f},
                          {focus::SKY, 10.0f, 2.0f},       {12.0f, 3.0f, 5.0f},          {30.0f, 3.0f, 6.0f},
                          {focus::SKY, 32.0f, 0.625f},     {16.0f, 32.0f, 0.625f},       {8.0f, 32.0f, 1.875f},
                          {focus::SKY, 13.0f, 3.08f, wide}, {14.0f, 13.0f, 0.22f, wide}, {26.0f, 13.0f, 1.54f, wide}};
    for (const Case& c : cases)
    {
        const std::string what = "z " + std::to_string(c.z) + ", focus " + std::to_string(c.zFocus) + ", lens " +
                                 std::to_string(c.lensPixels);
        EXPECT_NEAR(focus::BlurRadius(c.z, c.zFocus, c.lensPixels), c.radius, 0.01f) << what;
        const std::vector<glm::vec4> result = Draw(picture, c.z, c.zFocus, c.lensPixels);
        if (c.radius <= focus::SHARP_PIXELS)
        {
            for (int y = 0; y < SIZE; ++y)
                for (int x = 0; x < SIZE; ++x)
                    ASSERT_EQ(At(result, x, y).r, picture[static_cast<size_t>(y * SIZE + x)].r)
                        << what << ": sharp, pixel " << x << ", " << y;
            continue;
        }
        // Each column's mean over its rows.
        std::vector<float> column(SIZE, 0.0f);
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x)
                column[static_cast<size_t>(x)] += At(result, x, y).r / SIZE;
        float light = 0.0f, shade = 0.0f;
        for (int k = 0; k < SIZE / 2; ++k)
        {
            light += column[static_cast<size_t>(EDGE + k)];
            shade += 1.0f - column[static_cast<size_t>(EDGE - 1 - k)];
        }
        // The blur is a disc about the pixel: as much light crosses the edge as shade does.
        EXPECT_NEAR(light, shade, 0.1f * (light + shade)) << what;
        // Its radius, within half a pixel below, and a pixel above: the gather reads a block of
        // 2 x 2 pixels, whose taps stand up to a pixel and a half aside.
        const float measured = (light + shade) / focus::DISC_MEAN_SPREAD;
        EXPECT_GT(measured, c.radius - 0.5f) << what;
        EXPECT_LT(measured, c.radius + 1.0f) << what;
        // Nothing beyond the radius, the block and the filtered tap's texel changes.
        for (int k = static_cast<int>(std::ceil(c.radius + 2.5f)); k < SIZE / 2 - 1; ++k)
        {
            EXPECT_EQ(column[static_cast<size_t>(EDGE + k)], 0.0f) << what << ": column " << k << " right of the edge";
            EXPECT_EQ(column[static_cast<size_t>(EDGE - 1 - k)], 1.0f) << what << ": column " << k << " left of it";
        }
    }
}

TEST_F(DepthOfFieldPictureTest, ThinBrightLineAtFullBlurIsAnEvenBand)
{
    // One row of white texels on black (a floor joint), and one column, twenty units behind a
    // focus 2.5 units out: 20 x (1/2.5 - 1/20) = 7 pixels, the full blur. Along the band every
    // pixel shows what its neighbours show, to a level or two on the display: no grain, no dotted
    // line. Across it, each row holds about what an even disc gives it (2 sqrt(r^2 - d^2) / (pi
    // r^2) of the line's light, d rows from it): a band, not a few thin lines.
    const float z = 20.0f, zFocus = 2.5f;
    const float radius = focus::BlurRadius(z, zFocus);
    ASSERT_EQ(radius, focus::MAX_BLUR_PIXELS);
    constexpr int LINE = SIZE / 2;
    constexpr float MOST_LEVELS = 2.0f;
    for (bool across : {true, false})
    {
        std::vector<glm::vec4> picture(SIZE * SIZE, glm::vec4(0, 0, 0, 1));
        for (int i = 0; i < SIZE; ++i)
            picture[static_cast<size_t>(across ? LINE * SIZE + i : i * SIZE + LINE)] = glm::vec4(1, 1, 1, 1);
        const std::vector<glm::vec4> result = Draw(picture, z, zFocus);
        // The band's pixels at each distance from the line, away from the picture's edges.
        constexpr int MARGIN = 8;
        for (int d = 1 - static_cast<int>(radius); d < static_cast<int>(radius); ++d)
        {
            const std::string what = std::string(across ? "row" : "column") + " band, " + std::to_string(d) +
                                     " pixels from the line";
            float lowest = 1.0f, highest = 0.0f, largestStep = 0.0f;
            for (int i = MARGIN; i < SIZE - MARGIN; ++i)
            {
                const glm::vec4 p = across ? At(result, i, LINE + d) : At(result, LINE + d, i);
                const glm::vec4 next = across ? At(result, i + 1, LINE + d) : At(result, LINE + d, i + 1);
                lowest = std::min(lowest, p.r);
                highest = std::max(highest, p.r);
                largestStep =
                    std::max(largestStep, std::abs(focus::DisplayLevel(next.r) - focus::DisplayLevel(p.r)));
            }
            EXPECT_LE(largestStep, MOST_LEVELS) << what;
            EXPECT_LE(focus::DisplayLevel(highest) - focus::DisplayLevel(lowest), MOST_LEVELS) << what;
            const float even = 2.0f * std::sqrt(radius * radius - static_cast<float>(d * d)) /
                               (3.14159265f * radius * radius);
            EXPECT_GT(lowest, 0.7f * even) << what;
            EXPECT_LT(highest, 1.4f * even) << what;
        }
    }
}

TEST_F(DepthOfFieldPictureTest, BrightPointAtFullBlurIsAFilledDisc)
{
    // One white texel on black, twenty units behind a focus 2.5 units out: the full blur radius.
    constexpr int POINT = SIZE / 2;
    std::vector<glm::vec4> picture(SIZE * SIZE, glm::vec4(0, 0, 0, 1));
    picture[static_cast<size_t>(POINT * SIZE + POINT)] = glm::vec4(1, 1, 1, 1);
    const float radius = focus::BlurRadius(20.0f, 2.5f);
    ASSERT_EQ(radius, focus::MAX_BLUR_PIXELS);
    const std::vector<glm::vec4> result = Draw(picture, 20.0f, 2.5f);

    // Light and lit pixels in the inner disc (out to half the radius) and in the ring beyond it.
    float innerLight = 0.0f, outerLight = 0.0f, total = 0.0f, farthest = 0.0f;
    int inner = 0, innerLit = 0, outer = 0, outerLit = 0;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
        {
            const float light = At(result, x, y).r;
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
    // Nothing lit beyond the radius, the block (a pixel and a half) and the filtered tap's texel.
    EXPECT_LT(farthest, radius + 2.5f);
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

TEST_F(DepthOfFieldPictureTest, SharpObjectKeepsItsOutlineAndABlurredOneSpreadsOverWhatIsBehindIt)
{
    // A white square over a black background far behind it, which is blurred. In focus, the
    // square stays as it is and the background about it takes next to none of its light: a tap on
    // the nearer square counts only where the square's own blur reaches. What is left is the
    // filtered taps beside the outline, which read a square texel with the background texel they
    // fall in: within two pixels of it, a few hundredths. Blurred itself (nearer than the focus),
    // the square's light spreads over the background about it, as far as the background's own
    // gather reaches (each pixel reads within its own blur).
    constexpr int LOW = 24, HIGH = 40;
    const float zFocus = 10.0f, background = 60.0f;
    std::vector<glm::vec4> picture(SIZE * SIZE, glm::vec4(0, 0, 0, 1));
    for (int y = LOW; y < HIGH; ++y)
        for (int x = LOW; x < HIGH; ++x)
            picture[static_cast<size_t>(y * SIZE + x)] = glm::vec4(1, 1, 1, 1);
    ASSERT_GT(focus::BlurRadius(background, zFocus), 1.5f);
    for (float square : {zFocus, 3.0f})
    {
        std::vector<float> depths(SIZE * SIZE, background);
        for (int y = LOW; y < HIGH; ++y)
            for (int x = LOW; x < HIGH; ++x)
                depths[static_cast<size_t>(y * SIZE + x)] = square;
        const float squareBlur = focus::BlurRadius(square, zFocus);
        const std::vector<glm::vec4> result = Draw(picture, depths, zFocus);
        // The most light on the background next to the square (within two pixels of it) and
        // farther out (up to the square's blur and the block's reach).
        float next = 0.0f, farther = 0.0f;
        for (int y = LOW - 8; y < HIGH + 8; ++y)
            for (int x = LOW - 8; x < HIGH + 8; ++x)
            {
                const int outside = std::max({LOW - x, x - (HIGH - 1), LOW - y, y - (HIGH - 1), 0});
                float& most = outside <= 2 ? next : farther;
                if (outside > 0)
                    most = std::max(most, At(result, x, y).r);
            }
        if (squareBlur <= focus::SHARP_PIXELS)
        {
            for (int y = LOW; y < HIGH; ++y)
                for (int x = LOW; x < HIGH; ++x)
                    ASSERT_EQ(At(result, x, y).r, 1.0f) << "sharp square, pixel " << x << ", " << y;
            EXPECT_LT(next, 0.04f) << "the background next to a sharp square";
            EXPECT_EQ(farther, 0.0f) << "the background farther about a sharp square";
        }
        else
        {
            ASSERT_GT(squareBlur, 4.0f);
            EXPECT_GT(next, 0.2f) << "the background next to a blurred square";
        }
    }
}

} // namespace
} // namespace tav
