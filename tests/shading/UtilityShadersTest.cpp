// The mesh-drawing utility shaders: the mesh loop's checks, what each one writes, and the state
// they leave; the text shader's state and aspect correction; the coordinate cross.
#include "tests/shading/PassTestSupport.h"

#include "assets/Material.h"
#include "engine/GlobalRegistry.h"
#include "scene/Camera.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "shading/CoordinateCrossShader.h"
#include "shading/SimpleColorAnimationShader.h"
#include "shading/SimpleColorShader.h"
#include "shading/SimpleNormalShader.h"
#include "shading/TextShader.h"
#include "shading/WindowShader.h"
#include "tests/support/GLTestContext.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace tav
{
namespace
{

constexpr int SIZE = 64;

class UtilityShadersTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped())
            return;
        m_camera.SetPerspectiveProjection(60.0f, 1.0f, 1.0f, 50.0f);
        // From z = 5 with a 60 degree view, half the picture covers 5 * tan(30°), about 2.887
        // units in the plane z = 0. The pixel positions in the tests below are derived from this.
        m_camera.SetPosition({0, 0, 5});
        m_target = std::make_unique<passtest::FloatTarget>(SIZE, SIZE);
    }
    Camera m_camera;
    std::unique_ptr<passtest::FloatTarget> m_target;
};

TEST_F(UtilityShadersTest, SimpleColorDrawsAroundANullEntryWithOneWarning)
{
    auto shader = passtest::BuildProgram<SimpleColorShader>("simpleColor.vert", "simpleColor.frag");
    passtest::TestModel left(passtest::QuadObj(), {0x01});
    passtest::TestModel right(passtest::QuadObj(), {0x01});
    left.Object().SetPosition({-1.5f, 0, 0});
    right.Object().SetPosition({1.5f, 0, 0});
    left.Object().SetScale(0.5f);
    right.Object().SetScale(0.5f);
    // The null stands between two real meshes, so the right quad appears only if the loop goes on
    // after it instead of stopping.
    const std::vector<GameMesh*> meshes = {left.Meshes()[0], nullptr, right.Meshes()[0]};
    LogCapture log;
    m_target->Begin();
    shader->Bind();
    shader->Render(m_camera.GetViewMatrix(), m_camera.GetProjectionMatrix(), meshes, glm::vec4(1, 0.5f, 0, 1));
    shader->Unbind();
    m_target->End();
    passtest::ExpectDefaultState();
    EXPECT_EQ(log.Count(LOG_WARNING), 1u);
    EXPECT_TRUE(log.Contains("WARNING: A GameMesh in the objectsToRender is null in SimpleColorShader::Render"));
    // 1.5 / 2.887 * 32 is 16.6, cut to 16, so the quads are looked for at x = 16 and x = 48. The
    // middle pixel, x = 32, lies in the gap between them.
    const int offset = int(1.5f / (5.0f * std::tan(glm::radians(30.0f))) * SIZE / 2);
    EXPECT_EQ(m_target->Pixel(SIZE / 2 - offset, SIZE / 2), glm::vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(m_target->Pixel(SIZE / 2 + offset, SIZE / 2), glm::vec4(1, 0.5f, 0, 1));
    EXPECT_EQ(m_target->Pixel(SIZE / 2, SIZE / 2), glm::vec4(0, 0, 0, 1));
}

TEST_F(UtilityShadersTest, SimpleColorWithEmptyListSetsOnlyTheColour)
{
    auto shader = passtest::BuildProgram<SimpleColorShader>("simpleColor.vert", "simpleColor.frag");
    shader->Bind();
    shader->Render(glm::mat4(1.0f), glm::mat4(1.0f), {}, glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    float colour[4] = {};
    // Uniform values belong to the program object, so the colour can be read back by handle with
    // no draw having taken place. It is stored as the same 32-bit floats, which allows the exact
    // comparison below.
    glGetUniformfv(shader->m_programHandle, glGetUniformLocation(shader->m_programHandle, "color"), colour);
    shader->Unbind();
    EXPECT_EQ(glm::vec4(colour[0], colour[1], colour[2], colour[3]), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST_F(UtilityShadersTest, SimpleColorAnimationNamesTheMissingConfiguration)
{
    auto shader =
        passtest::BuildProgram<SimpleColorAnimationShader>("simpleColor_animation.vert", "simpleColor_animation.frag");
    // This model has no bone data, so the vertex layout of positions and bones that the animation
    // shader asks for cannot be bound. The message must spell out that layout by name.
    passtest::TestModel unskinned(passtest::QuadObj());
    LogCapture log;
    shader->Bind();
    shader->Render(glm::mat4(1.0f), glm::mat4(1.0f), unskinned.Meshes(), glm::vec4(1.0f));
    shader->Unbind();
    EXPECT_TRUE(log.Contains(
        "ERROR:   Couldn't bind VAO for mesh[0] and vertex-data-config[VertexData_Position | VertexData_Bones]"))
        << log.Text();
}

TEST_F(UtilityShadersTest, SimpleNormalMarksWhereTheSurfaceFacesTheCamera)
{
    auto shader = passtest::BuildProgram<SimpleNormalShader>("simpleNormal.vert", "simpleNormal.frag");
    passtest::TestModel quad(passtest::QuadObj());
    m_target->Begin();
    shader->Bind();
    shader->Render(m_camera.GetViewMatrix(), m_camera.GetProjectionMatrix(), quad.Meshes(), glm::vec4(1.0f));
    shader->Unbind();
    m_target->End();
    passtest::ExpectDefaultState();
    // The expected (0.5, 0.5, 1) is what n * 0.5 + 0.5 gives for the normal (0, 0, 1) of a surface
    // facing the camera.
    const glm::vec4 centre = m_target->Pixel(SIZE / 2, SIZE / 2);
    EXPECT_NEAR(centre.r, 0.5f, 1e-4f);
    EXPECT_NEAR(centre.g, 0.5f, 1e-4f);
    EXPECT_NEAR(centre.b, 1.0f, 1e-3f);
    // The quad is not scaled up here, so the corner of the picture must still show the background.
    EXPECT_EQ(m_target->Pixel(1, 1), glm::vec4(0, 0, 0, 1));
}

TEST_F(UtilityShadersTest, WindowBlendsTheMirrorImageByReflectivityAndTurnsBlendingOff)
{
    auto shader = passtest::BuildProgram<WindowShader>("window.vert", "window.frag");
    passtest::TestModel pane(passtest::QuadObj(), {0x01});
    pane.Object().SetScale(10.0f);
    // White mirror over black background at reflectivity 0.25 gives 0.25 * 1 + 0.75 * 0 = 0.25 in
    // the red channel.
    pane.Meshes()[0]->m_material->m_reflectivity = 0.25f;
    // With a single white texel the lookup gives the same colour wherever the shader samples, so
    // only the blending is measured.
    passtest::TestTexture mirror(1, 1, {glm::vec4(1, 1, 1, 1)});
    m_target->Begin(glm::vec4(0, 0, 0, 1));
    shader->Bind();
    shader->Render(m_camera.GetViewMatrix(), m_camera.GetProjectionMatrix(), pane.Meshes(), mirror.Handle());
    shader->Unbind();
    m_target->End();
    passtest::ExpectDefaultState();
    EXPECT_NEAR(m_target->Pixel(SIZE / 2, SIZE / 2).r, 0.25f, 1e-4f);
}

TEST_F(UtilityShadersTest, TextShaderBindChangesStateAndUnbindRestoresIt)
{
    auto shader = passtest::BuildProgram<TextShader>("text.vert", "text.frag");
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    shader->Bind();
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    // Starts as the opposite of the expected value, so a query that writes nothing fails the
    // check.
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_FALSE(depthMask);
    shader->Unbind();
    passtest::ExpectDefaultState();
    // Starts at -1 for the same reason: 0 must come from GL itself.
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
}

TEST_F(UtilityShadersTest, AspectCorrectionScalesXByTheInverseAspect)
{
    GlobalRegistry& registry = GlobalRegistry::GetInstance();
    // The registry is shared by the whole process, so the old value is kept and put back before
    // the check. Later tests then see it unchanged even if the comparison fails.
    const float previous = registry.m_inverseAspect;
    // 720 / 1280 is 0.5625, or 9 / 16, which a float holds exactly, so the matrices can be
    // compared without a tolerance.
    registry.m_inverseAspect = 720.0f / 1280.0f;
    const glm::mat4 correction = TextShader::AspectCorrectionMatrix();
    registry.m_inverseAspect = previous;
    EXPECT_EQ(correction, glm::scale(glm::mat4(1.0f), glm::vec3(0.5625f, 1.0f, 1.0f)));
}

TEST_F(UtilityShadersTest, CoordinateCrossDrawsTheAxesOfOneRecordOverEverything)
{
    auto shader = passtest::BuildProgram<CoordinateCrossShader>("coordinateCross.vert", "coordinateCross.frag",
                                                                "coordinateCross.geom");
    GameObject object;
    // Emptied first so that the count of one below stands for the record added here and nothing
    // else.
    shader->m_axes.clear();
    shader->AddGameObject(object);
    ASSERT_EQ(shader->m_axes.size(), 1u);
    m_target->Begin();
    shader->Bind();
    shader->Render(m_camera);
    shader->Unbind();
    m_target->End();
    passtest::ExpectDefaultState();
    m_target->Keep("cross");
    GLint bytes = 0;
    // The size is asked of GL, so it tells what was really allocated for the one record. The
    // binding is cleared afterwards to leave no buffer bound for the next draw.
    glBindBuffer(GL_ARRAY_BUFFER, shader->GetVertexBuffer());
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_EQ(bytes, 2304);
    // The right axis (red) runs to the right of the centre, the up axis (green) above it.
    const int along = int(0.75f / (5.0f * std::tan(glm::radians(30.0f))) * SIZE / 2);
    // One-pixel lines through the centre fall on either side of the pixel boundary.
    auto red = [&](int x, int y) { return std::max(m_target->Pixel(x, y).r, m_target->Pixel(x, y - 1).r); };
    auto green = [&](int x, int y) { return std::max(m_target->Pixel(x, y).g, m_target->Pixel(x - 1, y).g); };
    // The distance along is 0.75 / 2.887 * 32, cut to 8. Red is therefore looked for at (40, 32)
    // and (40, 31), and green at (32, 40) and (31, 40).
    EXPECT_GT(red(SIZE / 2 + along, SIZE / 2), 0.5f);
    EXPECT_GT(green(SIZE / 2, SIZE / 2 + along), 0.5f);
    // The same distance to the left must be background, which shows that the axis starts at the
    // centre and runs one way only.
    EXPECT_EQ(m_target->Pixel(SIZE / 2 - along, SIZE / 2), glm::vec4(0, 0, 0, 1));

    // A second draw reuses the buffers.
    const GLuint buffer = shader->GetVertexBuffer();
    // The buffer name was taken before this draw, so a shader that made a new buffer on each
    // Render would give a different one.
    shader->Bind();
    shader->Render(m_camera);
    shader->Unbind();
    EXPECT_EQ(shader->GetVertexBuffer(), buffer);
}

} // namespace
} // namespace tav
