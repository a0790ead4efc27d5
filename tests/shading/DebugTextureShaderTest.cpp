// The debug view: the quarter quad placed on the editor's rectangle, 2D on unit 0, cube on unit 1.
#include "tests/shading/PassTestSupport.h"

#include "effects/DebugTextureComponent.h"
#include "shading/DebugTextureShader.h"
#include "shading/PlaceholderTextures.h"
#include "tests/support/GLTestContext.h"

namespace tav
{
namespace
{

// Checks the placement matrix by arithmetic, then draws through it into floating-point targets and
// reads single pixels back. In each draw the handle goes with a channel number and a last argument
// that is 0 for a 2D texture and 1 for a cube map. At 100 pixels a side, window fractions read
// directly as pixel numbers: 0.35 to 0.65 covers columns 35 to 64.
constexpr int SIZE = 100;

TEST(DebugTexturePlacementTest, EditorRectangleMatrix)
{
    // The editor's view: x from 0.35 to 0.65, y from 0 to 0.3 of the window.
    const glm::mat4 m = DebugTextureComponent::PlacementMatrix(0.35f, 0.65f, 0.0f, 0.3f);
    // The scale is twice the rectangle's extent, as device units run from -1 to 1: 2 x (0.65 -
    // 0.35) = 0.6. The quad spans x 0 to 1 and y -1 to 0, so the translation is the left edge, 2 x
    // 0.35 - 1 = -0.3, and the top edge, 2 x 0.3 - 1 = -0.4.
    EXPECT_NEAR(m[0][0], 0.6f, 1e-5f);
    EXPECT_NEAR(m[1][1], 0.6f, 1e-5f);
    // The z terms are those of an orthographic range from -10 to 40: -2 / 50 = -0.04 here and -30
    // / 50 = -0.6 in the translation.
    EXPECT_NEAR(m[2][2], -0.04f, 1e-5f);
    EXPECT_NEAR(m[3][0], -0.3f, 1e-5f);
    EXPECT_NEAR(m[3][1], -0.4f, 1e-5f);
    EXPECT_NEAR(m[3][2], -0.6f, 1e-5f);
    // The quarter quad's corners land on the rectangle's corners (in normalised device units).
    const glm::vec4 lowerLeft = m * glm::vec4(0, -1, 0, 1);
    const glm::vec4 upperRight = m * glm::vec4(1, 0, 0, 1);
    EXPECT_NEAR(lowerLeft.x, 2 * 0.35f - 1, 1e-5f);
    EXPECT_NEAR(lowerLeft.y, -1.0f, 1e-5f);
    EXPECT_NEAR(upperRight.x, 2 * 0.65f - 1, 1e-5f);
    EXPECT_NEAR(upperRight.y, 2 * 0.3f - 1, 1e-5f);
}

class DebugTextureShaderTest : public GLTest
{
};

TEST_F(DebugTextureShaderTest, TextureFillsTheEditorRectangleOnly)
{
    auto shader = passtest::BuildProgram<DebugTextureShader>("DebugTexture.vert", "DebugTexture.frag");
    ASSERT_TRUE(shader);
    passtest::TestTexture texture(1, 1, {glm::vec4(0.25f, 0.5f, 0.75f, 1.0f)});
    passtest::FloatTarget target(SIZE, SIZE);
    target.Begin(glm::vec4(0, 0, 0, 1));
    // Without the depth test, the quad's depth of -0.6 has no say in whether it is drawn.
    glDisable(GL_DEPTH_TEST);
    shader->Bind();
    // Channel 5: the colour as it is.
    shader->Render(DebugTextureComponent::PlacementMatrix(0.35f, 0.65f, 0.0f, 0.3f), texture.Handle(), 5, 0);
    shader->Unbind();
    glEnable(GL_DEPTH_TEST);
    target.End();
    passtest::ExpectDefaultState();
    const glm::vec4 inside(0.25f, 0.5f, 0.75f, 1.0f), outside(0, 0, 0, 1);
    // The inside samples lie just within the rectangle and the outside ones just beyond it: the
    // centre of pixel 64 is at 64.5, short of the edge at 65, while pixel 66 is past it.
    EXPECT_EQ(target.Pixel(36, 1), inside);
    EXPECT_EQ(target.Pixel(64, 29), inside);
    EXPECT_EQ(target.Pixel(50, 15), inside);
    EXPECT_EQ(target.Pixel(33, 15), outside);
    EXPECT_EQ(target.Pixel(66, 15), outside);
    EXPECT_EQ(target.Pixel(50, 31), outside);
}

TEST_F(DebugTextureShaderTest, ChannelShowsAsGrey)
{
    auto shader = passtest::BuildProgram<DebugTextureShader>("DebugTexture.vert", "DebugTexture.frag");
    passtest::TestTexture texture(1, 1, {glm::vec4(0.25f, 0.5f, 0.75f, 1.0f)});
    passtest::FloatTarget target(8, 8);
    const glm::mat4 wholeScreen = DebugTextureComponent::PlacementMatrix(0.0f, 1.0f, 0.0f, 1.0f);
    for (int channel = 0; channel < 3; ++channel)
    {
        target.Begin();
        shader->Bind();
        shader->Render(wholeScreen, texture.Handle(), channel, 0);
        shader->Unbind();
        target.End();
        // Red, green and blue hold 0.25, 0.5 and 0.75, so a wrong channel gives a different grey.
        // Quarters are exact in floating point, which allows the comparison without a tolerance.
        const float expected = 0.25f * float(channel + 1);
        EXPECT_EQ(target.Pixel(4, 4), glm::vec4(expected, expected, expected, 1.0f)) << channel;
    }
}

TEST_F(DebugTextureShaderTest, CubeViewUsesUnitOneAndGivesUnitZeroThePlaceholder)
{
    auto shader = passtest::BuildProgram<DebugTextureShader>("DebugTexture.vert", "DebugTexture.frag");
    GLuint cube = 0;
    glGenTextures(1, &cube);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
    const float green[4] = {0, 1, 0, 1};
    for (GLenum face = GL_TEXTURE_CUBE_MAP_POSITIVE_X; face <= GL_TEXTURE_CUBE_MAP_NEGATIVE_Z; ++face)
        glTexImage2D(face, 0, GL_RGBA32F, 1, 1, 0, GL_RGBA, GL_FLOAT, green);
    // The default minifying filter needs mipmaps; with level 0 alone the cube would be incomplete
    // and would not sample green.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    passtest::TestTexture unitZero(1, 1, {glm::vec4(1)});
    passtest::FloatTarget target(8, 8);
    target.Begin();
    glActiveTexture(GL_TEXTURE0);
    // A white texture is left on unit 0 beforehand, so that a draw which fails to replace it shows
    // up in the binding read below.
    glBindTexture(GL_TEXTURE_2D, unitZero.Handle());
    shader->Bind();
    shader->Render(DebugTextureComponent::PlacementMatrix(0.0f, 1.0f, 0.0f, 1.0f), cube, 5, 1);
    shader->Unbind();
    target.End();
    EXPECT_EQ(target.Pixel(4, 4), glm::vec4(0, 1, 0, 1));
    GLint bound = -1;
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    // The 2D sampler reads the placeholder, not what the unit held before the draw.
    EXPECT_EQ(static_cast<GLuint>(bound), PlaceholderTextures::Get(PlaceholderTextures::Kind::Color2D));
    glActiveTexture(GL_TEXTURE1);
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), cube);
    // Unit 1 is still active here, so this clears the cube's binding before unit 0 is made active
    // again.
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &cube);
}

} // namespace
} // namespace tav
