// The screen plane draws a texture over the viewport with the right texture coordinates and tint.
#include "tests/shading/PassTestSupport.h"

#include "engine/Diagnostics.h"
#include "shading/ScreenPlaneShader.h"
#include "tests/support/GLTestContext.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tav
{
namespace
{

const glm::vec4 RED(1, 0, 0, 1), GREEN(0, 1, 0, 1), BLUE(0, 0, 1, 1), WHITE(1, 1, 1, 1);

class ScreenPlaneShaderTest : public GLTest
{
};

// Compares channel by channel with EXPECT, so one call can report several wrong channels. The
// tolerance of 1e-4 suits results read back as floats. Failures point at this helper, so callers
// in a loop need a trace of their own to say which pixel was meant.
void ExpectNear(const glm::vec4& actual, const glm::vec4& expected)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "channel " << i;
}

TEST_F(ScreenPlaneShaderTest, FourColourTextureLandsInItsQuadrantsAndIsTinted)
{
    auto shader = passtest::BuildProgram<ScreenPlaneShader>("screenPlane.vert", "screenPlane.frag");
    ASSERT_TRUE(shader);
    // Row 0 is the bottom row: red, green below; blue, white above.
    passtest::TestTexture texture(2, 2, {RED, GREEN, BLUE, WHITE});
    passtest::FloatTarget target(64, 64);

    // White leaves the texels as they are. The second tint has four different factors, so a
    // swapped or dropped channel shows: the red texel must come out as (0.5, 0, 0, 0.75).
    const struct
    {
        glm::vec4 tint;
    } cases[] = {{WHITE}, {glm::vec4(0.5f, 0.25f, 1.0f, 0.75f)}};
    for (const auto& c : cases)
    {
        // The clear value 0.3 matches no channel expected below, so a pixel the quad missed cannot
        // pass as a drawn one.
        target.Begin(glm::vec4(0.3f));
        shader->Bind();
        shader->Render(IDENTITY_MATRIX, texture.Handle(), c.tint);
        shader->Unbind();
        target.End();
        passtest::ExpectDefaultState();

        // Columns and rows 8 and 56 lie deep inside the quadrants, far from the texel border at
        // 32.
        ExpectNear(target.Pixel(8, 8), RED * c.tint);
        ExpectNear(target.Pixel(56, 8), GREEN * c.tint);
        ExpectNear(target.Pixel(8, 56), BLUE * c.tint);
        ExpectNear(target.Pixel(56, 56), WHITE * c.tint);
        // The quad covers the viewport to its edges.
        ExpectNear(target.Pixel(0, 0), RED * c.tint);
        ExpectNear(target.Pixel(63, 63), WHITE * c.tint);
    }
}

TEST_F(ScreenPlaneShaderTest, MatrixPlacesTheQuadAndTheRestKeepsTheClearColour)
{
    auto shader = passtest::BuildProgram<ScreenPlaneShader>("screenPlane.vert", "screenPlane.frag");
    ASSERT_TRUE(shader);
    passtest::TestTexture texture(2, 2, {RED, GREEN, BLUE, WHITE});
    passtest::FloatTarget target(64, 64);
    // Opaque grey differs from all four texel colours, so covered and uncovered pixels cannot be
    // confused.
    const glm::vec4 clear(0.3f, 0.3f, 0.3f, 1.0f);

    // Half size, moved right by a quarter of the screen: x 0..1 in NDC (pixels 32..63), y -0.5..0.5
    // (pixels 16..47).
    const glm::mat4 placement =
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, 0.0f, 0.0f)), glm::vec3(0.5f, 0.5f, 1.0f));
    target.Begin(clear);
    shader->Bind();
    // The scale acts first and the shift second: the left edge x = -1 becomes -0.5, then 0, which
    // is the border before pixel 32.
    shader->Render(placement, texture.Handle(), WHITE);
    shader->Unbind();
    target.End();
    passtest::ExpectDefaultState();
    target.Keep("screen_plane");

    ExpectNear(target.Pixel(36, 20), RED);
    ExpectNear(target.Pixel(60, 20), GREEN);
    ExpectNear(target.Pixel(36, 44), BLUE);
    ExpectNear(target.Pixel(60, 44), WHITE);
    // One point on each of three sides, plus column 31, the last one before the quad's left edge
    // at 32, which catches a placement that is off by a single pixel.
    for (const glm::ivec2& outside : {glm::ivec2(8, 32), glm::ivec2(31, 32), glm::ivec2(48, 8), glm::ivec2(48, 56)})
    {
        SCOPED_TRACE(testing::Message() << "pixel " << outside.x << ", " << outside.y);
        ExpectNear(target.Pixel(outside.x, outside.y), clear);
    }
}

TEST_F(ScreenPlaneShaderTest, LeavesVertexArrayZeroBound)
{
    auto shader = passtest::BuildProgram<ScreenPlaneShader>("screenPlane.vert", "screenPlane.frag");
    passtest::TestTexture texture(1, 1, {WHITE});
    passtest::FloatTarget target(8, 8);
    target.Begin();
    shader->Bind();
    shader->Render(IDENTITY_MATRIX, texture.Handle(), WHITE);
    // Starts at -1 so that a query which writes nothing cannot pass for 0.
    GLint vertexArray = -1;
    // The query runs before Unbind and End, so Render itself has to leave array zero bound.
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    EXPECT_EQ(vertexArray, 0);
    shader->Unbind();
    target.End();
}

} // namespace
} // namespace tav
