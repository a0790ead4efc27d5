// The two shared screen quads: built once on request, drawn covering the viewport, released.
#include "tests/shading/PassTestSupport.h"

#include "shading/ScreenPlaneShader.h"
#include "shading/ScreenQuad.h"
#include "tests/support/GLTestContext.h"

namespace tav
{
namespace
{

class ScreenQuadTest : public GLTest
{
};

TEST_F(ScreenQuadTest, EachSharedQuadIsBuiltOnce)
{
    // The reference is kept so that later calls can be compared by address as well as by GL name.
    ScreenQuad& quarter = ScreenQuad::GetQuarterScreenQuad();
    const GLuint vertexArray = quarter.GetVertexArray();
    EXPECT_NE(vertexArray, 0u);
    EXPECT_EQ(&ScreenQuad::GetQuarterScreenQuad(), &quarter);
    EXPECT_EQ(ScreenQuad::GetQuarterScreenQuad().GetVertexArray(), vertexArray);
    EXPECT_EQ(&ScreenQuad::GetFullScreenQuad(), &ScreenQuad::GetFullScreenQuad());
    EXPECT_NE(&ScreenQuad::GetFullScreenQuad(), &quarter);
}

TEST_F(ScreenQuadTest, ReleaseDeletesTheSharedVertexArrays)
{
    // The names are copied before the release because afterwards they are the only way to ask GL
    // about the old arrays. glIsVertexArray is true only for a name that has been bound at least
    // once, so the two ASSERTs also prove there was something to delete.
    const GLuint full = ScreenQuad::GetFullScreenQuad().GetVertexArray();
    const GLuint quarter = ScreenQuad::GetQuarterScreenQuad().GetVertexArray();
    ASSERT_TRUE(glIsVertexArray(full));
    ASSERT_TRUE(glIsVertexArray(quarter));
    ScreenQuad::ReleaseSharedQuads();
    EXPECT_FALSE(glIsVertexArray(full));
    EXPECT_FALSE(glIsVertexArray(quarter));
}

TEST_F(ScreenQuadTest, MovedQuadLeavesTheSourceEmpty)
{
    // Four corners of three floats each, counter-clockwise from the bottom left.
    ScreenQuad first({-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0});
    const GLuint vertexArray = first.GetVertexArray();
    ScreenQuad second(std::move(first));
    // The name has to move, not be shared: after the move exactly one of the two objects holds it.
    EXPECT_EQ(first.GetVertexArray(), 0u);
    EXPECT_EQ(second.GetVertexArray(), vertexArray);
}

} // namespace
} // namespace tav
