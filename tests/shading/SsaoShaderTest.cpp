// The SSAO chain's first two programs: normals and linear depth of real meshes, then the
// occlusion term from them. A flat plane is unoccluded; an inside corner darkens at its crease.
#include "tests/shading/PassTestSupport.h"

#include "scene/Camera.h"
#include "scene/GameModel.h"
#include "shading/NormalLinearDepthShader.h"
#include "shading/SsaoShader.h"
#include "tests/support/GLTestContext.h"

#include <random>

namespace tav
{
namespace
{

// Both targets are square at this size, which fits the aspect ratio of 1.0 given to the camera and
// lets PixelOf scale x and y by the same number.
constexpr int SIZE = 128;

class SsaoShaderTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // A skip in the base SetUp only ends that function, so this override has to return as well
        // before it builds programs and textures.
        if (IsSkipped())
            return;
        m_depthShader =
            passtest::BuildProgram<NormalLinearDepthShader>("NormalLinearDepth.vert", "NormalLinearDepth.frag");
        m_ssao = passtest::BuildProgram<SsaoShader>("ssao.vert", "ssao.frag");
        // The fixed seed gives the same noise on each run with a given standard library, so the
        // occlusion limits in the tests are not met or missed by chance.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> value(0.0f, 1.0f);
        std::vector<glm::vec4> noise(16);
        for (glm::vec4& n : noise)
            n = glm::vec4(value(random), value(random), value(random), 1.0f);
        m_noise = std::make_unique<passtest::TestTexture>(4, 4, noise, GL_RGBA32F, true);
        m_camera.SetPerspectiveProjection(60.0f, 1.0f, 1.0f, 30.0f);
        m_normalDepthTarget = std::make_unique<passtest::FloatTarget>(SIZE, SIZE);
        m_occlusionTarget = std::make_unique<passtest::FloatTarget>(SIZE, SIZE);
    }

    /// Normal/depth of the model into one target, occlusion into another; answers the occlusion.
    std::vector<glm::vec4> Occlusion(passtest::TestModel& model, float radius)
    {
        // The first target is ended before its colour texture is read by the occlusion pass.
        // Drawing both passes into one target would have the second shader sample the texture it
        // is writing. Both passes take m_camera, so the depths are unpacked with the same near and
        // far they were written with.
        m_normalDepthTarget->Begin(glm::vec4(0.1f));
        m_depthShader->Bind();
        m_depthShader->Render(m_camera, model.Meshes());
        m_depthShader->Unbind();
        m_normalDepthTarget->End();
        passtest::ExpectDefaultState();

        m_occlusionTarget->Begin();
        m_ssao->Bind();
        m_ssao->Render(m_camera, m_normalDepthTarget->ColorTexture(), m_noise->Handle(), 1.0f, 0.15f, 0.0001f, radius);
        m_ssao->Unbind();
        m_occlusionTarget->End();
        passtest::ExpectDefaultState();
        return m_occlusionTarget->ReadAll();
    }

    /// The pixel where a world point lands.
    glm::ivec2 PixelOf(const glm::vec3& point)
    {
        // Dividing by w gives -1 to 1, which is moved to 0 to 1 and then scaled. A point on the
        // view axis gives 0.5 * 128 = pixel 64. Nothing is clamped, so the point must be inside
        // the view: an edge at exactly 1 would give 128, one past the last pixel.
        const glm::vec4 clip = m_camera.GetProjectionMatrix() * m_camera.GetViewMatrix() * glm::vec4(point, 1.0f);
        const glm::vec2 uv = glm::vec2(clip) / clip.w * 0.5f + 0.5f;
        return glm::ivec2(uv * float(SIZE));
    }

    std::shared_ptr<NormalLinearDepthShader> m_depthShader;
    std::shared_ptr<SsaoShader> m_ssao;
    std::unique_ptr<passtest::TestTexture> m_noise;
    // Made in SetUp: the context exists only from there on.
    std::unique_ptr<passtest::FloatTarget> m_normalDepthTarget, m_occlusionTarget;
    Camera m_camera;
};

TEST_F(SsaoShaderTest, NormalLinearDepthWritesViewNormalAndDepth)
{
    passtest::TestModel quad(passtest::QuadObj());
    quad.Object().SetScale(10.0f);
    m_camera.SetPosition({0, 0, 5});
    m_normalDepthTarget->Begin(glm::vec4(0.1f));
    m_depthShader->Bind();
    m_depthShader->Render(m_camera, quad.Meshes());
    m_depthShader->Unbind();
    m_normalDepthTarget->End();
    // The quad faces the camera, so its view normal is (0, 0, 1) in xyz. The linear depth in w is
    // 4 / 29, about 0.138.
    const glm::vec4 centre = m_normalDepthTarget->Pixel(SIZE / 2, SIZE / 2);
    EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.z, 1.0f, 1e-4f);
    // 5 units away with near 1 and far 30.
    EXPECT_NEAR(centre.w, (5.0f - 1.0f) / 29.0f, 1e-3f);
}

TEST_F(SsaoShaderTest, CameraWithoutNearFarIsReportedAndStillDraws)
{
    passtest::TestModel quad(passtest::QuadObj());
    Camera bare;
    bare.SetPosition({0, 0, 5});
    // Only the matrix is copied and SetPerspectiveProjection is not called on this camera. The
    // quad therefore lands where it should while near and far stay unset, and the check on the
    // picture looks at the normal and not at the depth.
    bare.m_projection = m_camera.GetProjectionMatrix();
    LogCapture log;
    m_normalDepthTarget->Begin(glm::vec4(0.1f));
    m_depthShader->Bind();
    m_depthShader->Render(bare, quad.Meshes());
    m_depthShader->Unbind();
    m_normalDepthTarget->End();
    EXPECT_EQ(log.Count(LOG_ERROR), 1u);
    EXPECT_TRUE(
        log.Contains("ERROR:   Did u set Camera Near Far Parameters for SSAO ???? NormalLinearDepthShader needs them"));
    EXPECT_NEAR(m_normalDepthTarget->Pixel(SIZE / 2, SIZE / 2).z, 1.0f, 1e-4f);
}

TEST_F(SsaoShaderTest, FlatPlaneIsUnoccluded)
{
    passtest::TestModel quad(passtest::QuadObj());
    quad.Object().SetScale(10.0f);
    // Seen at a slant, so its depth varies over the picture.
    quad.Object().RotateX(-50.0f);
    m_camera.SetPosition({0, 0, 6});
    const std::vector<glm::vec4> ao = Occlusion(quad, 0.0125f);
    m_occlusionTarget->Keep("ssao_flat");
    // The minimum over the whole picture is tested, so a single pixel darkened by the slant is
    // enough to fail.
    float lowest = 1.0f;
    for (const glm::vec4& p : ao)
        lowest = std::min(lowest, p.r);
    EXPECT_GT(lowest, 0.97f);
}

TEST_F(SsaoShaderTest, InsideCornerIsDarkerNearTheCrease)
{
    // A floor (y = -1, z from -3 to 2) meeting a wall (z = -3) that faces the camera.
    passtest::TestModel corner("o corner\n"
                               "v -4 -1 2\nv 4 -1 2\nv 4 -1 -3\nv -4 -1 -3\n"
                               "v -4 -1 -3\nv 4 -1 -3\nv 4 4 -3\nv -4 4 -3\n"
                               "vt 0 0\nvn 0 1 0\nvn 0 0 1\n"
                               "f 1/1/1 2/1/1 3/1/1\nf 1/1/1 3/1/1 4/1/1\n"
                               "f 5/1/2 6/1/2 7/1/2\nf 5/1/2 7/1/2 8/1/2\n");
    m_camera.SetPosition({0, 1.5f, 4});
    m_camera.LookAt({0, -0.5f, -3});
    const std::vector<glm::vec4> ao = Occlusion(corner, 0.0125f);
    m_occlusionTarget->Keep("ssao_corner");
    auto at = [&](const glm::vec3& point)
    {
        // The pixels lie row after row, so pixel (64, 10) is entry 10 * 128 + 64 = 1344. The
        // points passed in must be visible, since the index is not checked.
        const glm::ivec2 p = PixelOf(point);
        return ao[static_cast<size_t>(p.y * SIZE + p.x)].r;
    };
    // Three pixels are averaged so that the noise at one of them does not decide the result. The
    // points float just off both surfaces: the first is 0.05 above the floor and 0.1 in front of
    // the wall.
    const float nearCrease = (at({0.0f, -0.95f, -2.9f}) + at({0.5f, -0.9f, -2.95f}) + at({-0.5f, -0.97f, -2.8f})) / 3;
    const float openFloor = at({0.0f, -1.0f, 0.5f});
    const float openWall = at({0.0f, 2.5f, -3.0f});
    EXPECT_GT(openFloor, 0.97f);
    EXPECT_GT(openWall, 0.97f);
    EXPECT_LT(nearCrease, 0.85f);
}

} // namespace
} // namespace tav
