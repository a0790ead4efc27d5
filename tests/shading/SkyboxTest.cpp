// The sky follows the eye, lies on the far plane, writes no depth and leaves the default state;
// missing parts are guarded.
#include "tests/shading/PassTestSupport.h"

#include "assets/Model.h"
#include "assets/ResourceManager.h"
#include "assets/Texture.h"
#include "scene/Camera.h"
#include "scene/GameModel.h"
#include "shading/SimpleColorShader.h"
#include "shading/Skybox.h"
#include "shading/SkyboxShader.h"
#include "tests/support/GLTestContext.h"

#include <algorithm>
#include <set>

namespace tav
{
namespace
{

// Width and height of the square targets in all but the missing-cube test. The loops and the
// indices of the form y * SIZE + x rely on rows of this length.
constexpr int SIZE = 64;

// A +-1 cube whose faces are counter-clockwise seen from inside.
const char* const INWARD_CUBE = "o sky\n"
                                "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\n"
                                "v -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
                                "vt 0 0\nvn 0 0 1\n"
                                "f 1/1/1 2/1/1 3/1/1\nf 1/1/1 3/1/1 4/1/1\n"
                                "f 6/1/1 5/1/1 8/1/1\nf 6/1/1 8/1/1 7/1/1\n"
                                "f 2/1/1 6/1/1 7/1/1\nf 2/1/1 7/1/1 3/1/1\n"
                                "f 5/1/1 1/1/1 4/1/1\nf 5/1/1 4/1/1 8/1/1\n"
                                "f 4/1/1 3/1/1 7/1/1\nf 4/1/1 7/1/1 8/1/1\n"
                                "f 1/1/1 5/1/1 6/1/1\nf 1/1/1 6/1/1 2/1/1\n";

// The tests share one cube map, model and program, built once for the suite, because loading and
// compiling them for each test would repeat the same work.
class SkyboxTest : public GLTest
{
protected:
    // Runs once before the first fixture object exists, so it has to ask for the GL context
    // itself. Without a context it returns before creating GL resources.
    static void SetUpTestSuite()
    {
        if (!EnsureGLContext())
            return;
        ResourceManager& resources = ResourceManager::GetInstance();
        const std::string dir = MakeTempDir("skybox_test");
        // Full primary and secondary colours: two of them differ by 1 in at least one channel, and
        // the channels of each sum to at least 1. The seam test's 0.9 distance and the coverage
        // test's 0.5 brightness limit both rest on this.
        const glm::u8vec3 colours[6] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                        {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
        std::string faces[6];
        for (int i = 0; i < 6; ++i)
            faces[i] = passtest::WriteBmp(dir + "/face" + std::to_string(i) + ".bmp", 8, 8, colours[i]);
        // The tests hand Skybox this name and nothing else, so the cube map, the model and the
        // program must all be registered before a test constructs one.
        resources.AddTexture(
            "test sky", Texture::LoadCubeTexture(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5], false));
        resources.AddModel("skybox",
                           Model::Load(passtest::WriteText(dir + "/sky.obj", INWARD_CUBE), glm::mat4(1.0f), 0));
        resources.AddShader("skybox", passtest::BuildProgram<SkyboxShader>("skybox.vert", "skybox.frag"));
    }
    // The resource manager is a singleton that outlives the suite, so what was added is cleared
    // here. The calls empty the whole lists, not just this suite's entries.
    static void TearDownTestSuite()
    {
        ResourceManager::GetInstance().ClearTextures();
        ResourceManager::GetInstance().ClearModels();
        ResourceManager::GetInstance().ClearShaders();
    }

    std::vector<glm::vec4> DrawSky(Skybox& sky, const glm::vec3& eye, passtest::FloatTarget& target)
    {
        Camera camera;
        camera.SetPerspectiveProjection(70.0f, 1.0f, 0.5f, 100.0f);
        camera.SetPosition(eye);
        // The look-at point moves with the eye, so the viewing direction stays (1, 0.6, -1) and
        // two calls differ in position alone.
        camera.LookAt(eye + glm::vec3(1.0f, 0.6f, -1.0f));
        // Cleared to zero, so a pixel the sky leaves uncovered has a channel sum of 0 and fails
        // the caller's brightness check.
        target.Begin(glm::vec4(0.0f));
        sky.Draw(camera);
        target.End();
        passtest::ExpectDefaultState();
        return target.ReadAll();
    }
};

TEST_F(SkyboxTest, SameViewingDirectionGivesTheSamePictureFromAnyEye)
{
    // The capture has to start before the constructor to see what construction logs.
    LogCapture log;
    Skybox sky("test sky");
    EXPECT_EQ(log.Count(LOG_WARNING) + log.Count(LOG_ERROR), 0u) << log.Text();
    ASSERT_NE(sky.GetModel(), nullptr);
    // The model's walls at +-1 end up 20 units from its centre, between the camera planes at 0.5
    // and 100.
    EXPECT_EQ(sky.GetModel()->m_scale, glm::vec3(20.0f));
    passtest::FloatTarget target(SIZE, SIZE);
    const std::vector<glm::vec4> first = DrawSky(sky, {0, 0, 0}, target);
    target.Keep("skybox");
    // This eye lies more than 20 units from the origin in x and z, so a cube that stayed at the
    // origin would be seen from outside.
    const std::vector<glm::vec4> second = DrawSky(sky, {35.0f, -12.0f, 80.0f}, target);
    size_t different = 0;
    for (size_t i = 0; i < first.size(); ++i)
        different += glm::length(first[i] - second[i]) > 0.02f ? 1 : 0;
    // Allows 20 of the 4096 pixels to differ, since rounding at the larger coordinates can shift
    // face borders slightly.
    EXPECT_LE(different, first.size() / 200) << "pixels that differ";
    // The corner view shows three faces: not one flat colour, and nothing left uncovered.
    std::set<int> colours;
    for (const glm::vec4& p : first)
    {
        EXPECT_GT(p.r + p.g + p.b, 0.5f);
        // Packs the channels, cut to quarters, into decimal digits: red gives 400 and yellow 440,
        // so nearly equal shades usually count as one colour.
        colours.insert(int(p.r * 4) * 100 + int(p.g * 4) * 10 + int(p.b * 4));
    }
    EXPECT_GE(colours.size(), 3u);
}

TEST_F(SkyboxTest, WritesNoDepthSoLaterModelsAtAnyDistanceShow)
{
    Skybox sky("test sky");
    passtest::FloatTarget target(SIZE, SIZE);
    Camera camera;
    camera.SetPerspectiveProjection(60.0f, 1.0f, 0.5f, 100.0f);
    target.Begin(glm::vec4(0.0f));
    sky.Draw(camera);
    EXPECT_EQ(target.Depth(SIZE / 2, SIZE / 2), 1.0f);
    EXPECT_EQ(target.Depth(3, 60), 1.0f);

    // A quad 60 units away, well behind the sky cube's walls.
    passtest::TestModel far(passtest::QuadObj(), {0x01});
    far.Object().SetPosition({0, 0, -60});
    far.Object().SetScale(10.0f);
    auto flat = passtest::BuildProgram<SimpleColorShader>("simpleColor.vert", "simpleColor.frag");
    flat->Bind();
    flat->Render(camera.GetViewMatrix(), camera.GetProjectionMatrix(), far.Meshes(), glm::vec4(0.25f, 0.5f, 0.75f, 1));
    flat->Unbind();
    target.End();
    // Exact comparison works because 0.25, 0.5 and 0.75 have exact binary representations.
    EXPECT_EQ(target.Pixel(SIZE / 2, SIZE / 2), glm::vec4(0.25f, 0.5f, 0.75f, 1));
}

TEST_F(SkyboxTest, DrawnAfterTheModelsItGivesThePictureAndDepthOfTheSkyDrawnFirst)
{
    Skybox sky("test sky");
    Camera camera;
    camera.SetPerspectiveProjection(60.0f, 1.0f, 0.5f, 100.0f);
    camera.LookAt(glm::vec3(0.3f, 0.2f, -1.0f));
    // Quads in front of and far behind the sky cube's walls; the far one nearly at the far plane.
    passtest::TestModel near(passtest::QuadObj(), {0x01});
    near.Object().SetPosition({-2, 0, -8});
    passtest::TestModel far(passtest::QuadObj(), {0x01});
    // With planes at 0.5 and 100, a point 99 units deep along the view axis gets a depth of about
    // 0.99995, so the sky must sit at 1.0 almost exactly not to cover it.
    far.Object().SetPosition({10, 5, -99});
    far.Object().SetScale(30.0f);
    auto flat = passtest::BuildProgram<SimpleColorShader>("simpleColor.vert", "simpleColor.frag");
    auto drawModels = [&]
    {
        flat->Bind();
        flat->Render(camera.GetViewMatrix(), camera.GetProjectionMatrix(), near.Meshes(), glm::vec4(1, 0.5f, 0, 1));
        flat->Render(camera.GetViewMatrix(), camera.GetProjectionMatrix(), far.Meshes(), glm::vec4(0, 0.5f, 1, 1));
        flat->Unbind();
    };
    // Draws into a fresh target on each call and appends the depths, so the caller passes an empty
    // vector.
    auto draw = [&](bool skyFirst, std::vector<float>* depths)
    {
        passtest::FloatTarget target(SIZE, SIZE);
        target.Begin(glm::vec4(0.0f));
        if (skyFirst)
            sky.Draw(camera);
        drawModels();
        if (!skyFirst)
            sky.Draw(camera);
        GLint depthFunc = 0;
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        // A sky at depth 1.0 cannot pass GL_LESS against a buffer cleared to 1.0, so drawing it
        // takes another depth function, which must not leak into later draws.
        EXPECT_EQ(depthFunc, GL_LESS) << "depth function restored";
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x)
                depths->push_back(target.Depth(x, y));
        target.End();
        passtest::ExpectDefaultState();
        return target.ReadAll();
    };
    std::vector<float> depthBefore, depthAfter;
    const std::vector<glm::vec4> before = draw(true, &depthBefore);
    const std::vector<glm::vec4> after = draw(false, &depthAfter);
    ASSERT_EQ(before.size(), after.size());
    // Pixels are sorted by depth: below 1.0 a quad was drawn there, at 1.0 only the sky.
    size_t skyPixels = 0, models = 0;
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ(before[i], after[i]) << "pixel " << i;
        EXPECT_EQ(depthBefore[i], depthAfter[i]) << "depth " << i;
        (depthAfter[i] < 1.0f ? models : skyPixels) += 1;
    }
    // The picture holds both quads and sky.
    EXPECT_GT(models, before.size() / 10);
    EXPECT_GT(skyPixels, before.size() / 10);
}

TEST_F(SkyboxTest, AcrossAnEdgeOfTwoFacesTheSkyBlendsThemWithoutASeam)
{
    // Looking straight at the edge where two faces of one colour each meet. Filtered across the
    // edge, the texels on either side blend over about a texel's width (an 8-texel face spans 90
    // degrees, a texel some 9 pixels here); a context that filters each face apart steps from one
    // colour to the other between two pixels.
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_CUBE_MAP_SEAMLESS)) << "the contexts' shared initial state";
    Skybox sky("test sky");
    passtest::FloatTarget target(SIZE, SIZE);
    Camera camera;
    camera.SetPerspectiveProjection(70.0f, 1.0f, 0.5f, 100.0f);
    camera.LookAt(glm::vec3(1.0f, 0.0f, -1.0f));
    target.Begin(glm::vec4(0.0f));
    sky.Draw(camera);
    target.End();
    const std::vector<glm::vec4> sky0 = target.ReadAll();
    // The middle row starts at index 32 * 64 = 2048 and ends at 2111. Its two ends lie about 35
    // degrees to either side of the edge, well inside the two faces.
    const glm::vec4 left = sky0[static_cast<size_t>(SIZE / 2 * SIZE)];
    const glm::vec4 right = sky0[static_cast<size_t>(SIZE / 2 * SIZE + SIZE - 1)];
    // Must stop the test on failure, because the squared distance between these colours is the
    // divisor of share below.
    ASSERT_GT(glm::length(glm::vec3(left - right)), 0.9f) << "two faces of different colours";
    int blended = 0;
    float largestStep = 0.0f;
    for (int x = 0; x < SIZE; ++x)
    {
        const glm::vec4 p = sky0[static_cast<size_t>(SIZE / 2 * SIZE + x)];
        // Between the two colours: this far from each along the line from one to the other.
        const float share = glm::dot(glm::vec3(p - left), glm::vec3(right - left)) /
                            glm::dot(glm::vec3(right - left), glm::vec3(right - left));
        // Share is 0 at the left colour and 1 at the right; the outer tenths count as pure face
        // colour.
        blended += share > 0.1f && share < 0.9f ? 1 : 0;
        if (x > 0)
            largestStep = std::max(
                largestStep, glm::length(glm::vec3(p - sky0[static_cast<size_t>(SIZE / 2 * SIZE + x - 1)])));
    }
    EXPECT_GE(blended, 4) << "pixels between the two colours across the edge";
    // A blend over 9 pixels moves about 0.11 of the colour distance per pixel, while a hard edge
    // moves all of it in one step.
    EXPECT_LT(largestStep, 0.4f * glm::length(glm::vec3(left - right))) << "largest step from pixel to pixel";
}

TEST_F(SkyboxTest, MissingCubeMapDrawsNothing)
{
    LogCapture log;
    Skybox sky("no such cube");
    // Counted before Draw, so the single warning comes from construction.
    EXPECT_EQ(log.Count(LOG_WARNING), 1u) << log.Text();
    passtest::FloatTarget target(8, 8);
    Camera camera;
    camera.SetPerspectiveProjection(60.0f, 1.0f, 0.5f, 100.0f);
    target.Begin(glm::vec4(0.5f));
    sky.Draw(camera);
    target.End();
    // The clear colour must survive the draw; 0.5 is exact in binary, so equality is a fair test.
    EXPECT_EQ(target.Pixel(4, 4), glm::vec4(0.5f));
    passtest::ExpectDefaultState();
}

} // namespace
} // namespace tav
