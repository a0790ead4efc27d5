// Cube faces, the layered cube-map passes and the glass that looks into their result.
#include "tests/shading/ShadingTestScene.h"
#include "tests/support/GLTestContext.h"

#include "assets/Material.h"
#include "assets/Model.h"
#include "assets/RenderTexture.h"
#include "assets/Texture.h"
#include "engine/LogCapture.h"
#include "scene/Camera.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/LightData.h"
#include "shading/CubeFaces.h"
#include "shading/CubeMapBlinnPhong.h"
#include "shading/CubeMapCreatorAniShader.h"
#include "shading/CubeMapCreatorShader.h"
#include "shading/GlasBlinnPhongShader.h"
#include "tests/support/PictureCompare.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <memory>

namespace tav
{
namespace
{

using shadingtest::LoadProgram;

const glm::vec3 AXES[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
const glm::u8vec4 COLORS[6] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                               {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};

TEST(CubeFacesTest, FaceZeroLooksDownPlusXWithMinusYUp)
{
    CubeFaces faces;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(faces.GetFaceMatrix(i), glm::mat4(1.0f)); // until the first update
    faces.Update(glm::vec3(0));
    const glm::vec4 ahead = faces.GetFaceMatrix(0) * glm::vec4(1, 0, 0, 1);
    EXPECT_NEAR(ahead.w, 1.0f, 1e-6f);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-6f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-6f);
    const glm::vec4 below = faces.GetFaceMatrix(0) * glm::vec4(1, -0.5f, 0, 1);
    EXPECT_GT(below.y / below.w, 0.0f); // world -Y is up in the face image
    // Near 0.3 and far 100 along every face's look direction.
    for (int face = 0; face < 6; ++face)
    {
        const glm::vec4 nearPoint = faces.GetFaceMatrix(face) * glm::vec4(faces.GetLookDirection(face) * 0.3f, 1);
        const glm::vec4 farPoint = faces.GetFaceMatrix(face) * glm::vec4(faces.GetLookDirection(face) * 100.0f, 1);
        EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, 1e-4f);
        EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-4f);
    }
}

std::vector<uint8_t> FacePixels(GLuint cubeTexture, int face, int size)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(size * size * 4));
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubeTexture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    return pixels;
}

glm::u8vec4 FaceTexel(GLuint cubeTexture, int face, int size, int x, int y)
{
    const std::vector<uint8_t> pixels = FacePixels(cubeTexture, face, size);
    const size_t at = static_cast<size_t>((y * size + x) * 4);
    return glm::u8vec4(pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]);
}

::testing::AssertionResult ColorNear(const glm::u8vec4& a, const glm::u8vec4& b, int tolerance = 3)
{
    if (!LevelsNear(&a.x, &b.x, 3, tolerance))
        return ::testing::AssertionFailure() << "(" << int(a.r) << ", " << int(a.g) << ", " << int(a.b) << ") vs ("
                                             << int(b.r) << ", " << int(b.g) << ", " << int(b.b) << ")";
    return ::testing::AssertionSuccess();
}

/// Six unit-distance walls around the origin, one colour each, and a small white marker on the
/// +X wall above its centre (world +Y), drawn into a cube render texture.
class CubeMapTest : public GLTest
{
protected:
    static constexpr int SIZE = 32;

    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_dir = MakeTempDir("shading_cube");
        m_quad = Model::Load(shadingtest::WriteQuadObj(m_dir), glm::mat4(1.0f), MOLF_triangulate);
        ASSERT_TRUE(m_quad);
        m_white = shadingtest::SolidTexture(m_dir, "white.bmp", 255, 255, 255);
        for (int i = 0; i < 6; ++i)
        {
            m_walls.push_back(std::make_unique<shadingtest::PlacedModel>(m_quad));
            m_walls[i]->SetMaterial(glm::vec3(1), m_white);
            m_walls[i]->Object().SetPosition(AXES[i]);
            m_walls[i]->Object().LookAt(AXES[i] * 2.0f); // its +Z face turns to the centre
        }
        m_marker = std::make_unique<shadingtest::PlacedModel>(m_quad);
        m_marker->SetMaterial(glm::vec3(1), m_white);
        m_marker->Object().SetPosition(glm::vec3(0.9f, 0.4f, 0.0f));
        m_marker->Object().LookAt(glm::vec3(2.0f, 0.4f, 0.0f));
        m_marker->Object().SetScale(0.15f);
        m_cube = RenderTexture::GenerateCubeMapColorAndDepth(SIZE, SIZE);
        ASSERT_TRUE(m_cube);
        m_cube->SetClearColor(0, 0, 0, 1);
    }

    void TearDown() override
    {
        delete m_cube;
        GLTest::TearDown();
    }

    void Capture(CubeMapCreatorShader& shader)
    {
        m_cube->Bind();
        glViewport(0, 0, SIZE, SIZE);
        m_cube->Clear();
        shader.Bind();
        for (int i = 0; i < 6; ++i)
            shader.Render(glm::vec3(0), m_walls[i]->Meshes(), glm::vec4(glm::vec3(COLORS[i]) / 255.0f, 1.0f));
        shader.Render(glm::vec3(0), m_marker->Meshes(), glm::vec4(1));
        shader.Unbind();
        m_cube->Unbind();
    }

    /// The colour the glass shows at its centre when looked at along direction from the origin.
    /// The pane faces the camera, or turns its front along facing when one is given.
    glm::u8vec4 LookThroughGlass(GlasBlinnPhongShader& glass, const glm::vec3& direction, float reflectivity,
                                 float fresnelPower = 0.0f, float refractionIndex = 0.0f,
                                 const glm::vec3& facing = glm::vec3(0.0f))
    {
        Camera camera;
        camera.SetPerspectiveProjection(60.0f, 1.0f, 0.01f, 10.0f);
        camera.LookAt(direction);
        shadingtest::PlacedModel pane(m_quad);
        pane.SetMaterial(glm::vec3(0), nullptr);
        pane.Mesh().m_material->m_diffuseColor.a = 0.0f; // all environment, no surface colour
        pane.Mesh().m_material->m_reflectivity = reflectivity;
        pane.Mesh().m_material->m_refractionIndex = refractionIndex;
        const glm::vec3 position = glm::normalize(direction) * 0.5f;
        pane.Object().SetPosition(position);
        if (facing == glm::vec3(0.0f))
            pane.Object().SetRotation(camera.m_rotation); // its +Z side looks back at the camera
        else
            pane.Object().LookAt(position - facing); // -Z away from facing: the front along it
        pane.Object().SetScale(0.3f);
        shadingtest::ColorTarget target(16);
        target.Begin();
        glass.Bind();
        glass.RenderWithCamera(camera, m_cube, LightData(), pane.Meshes(), fresnelPower);
        // Read from the program the draw used (the glass program's light variant).
        GLint drawn = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &drawn);
        m_uploadedFresnelPower = UniformFloat(static_cast<GLuint>(drawn), "fPower");
        m_uploadedRefraction = UniformFloat(static_cast<GLuint>(drawn), "matRefractFactor");
        glass.Unbind();
        target.End();
        return target.Pixel(8, 8);
    }

    static float UniformFloat(GLuint program, const char* name)
    {
        float value = -1.0f;
        glGetUniformfv(program, glGetUniformLocation(program, name), &value);
        return value;
    }

    std::string m_dir;
    std::shared_ptr<Model> m_quad;
    std::shared_ptr<Texture> m_white;
    float m_uploadedFresnelPower = -1.0f;
    float m_uploadedRefraction = -1.0f;
    std::vector<std::unique_ptr<shadingtest::PlacedModel>> m_walls;
    std::unique_ptr<shadingtest::PlacedModel> m_marker;
    RenderTexture* m_cube = nullptr;
};

TEST_F(CubeMapTest, CreatorWritesEveryWallIntoItsFaceInOnePassPerMesh)
{
    auto creator =
        LoadProgram<CubeMapCreatorShader>("cubeMapCreator.vert", "cubeMapCreator.frag", "cubeMapCreator.geom");
    ASSERT_TRUE(creator);
    Capture(*creator);
    for (int face = 0; face < 6; ++face)
    {
        SCOPED_TRACE(face);
        EXPECT_TRUE(ColorNear(FaceTexel(m_cube->GetColorTexture(), face, SIZE, SIZE / 2, SIZE / 2 + 6), COLORS[face]));
    }
    // GL addresses a cube face top-down: the marker above the +X centre sits in the lower rows.
    EXPECT_TRUE(ColorNear(FaceTexel(m_cube->GetColorTexture(), 0, SIZE, SIZE / 2, 9), glm::u8vec4(255)));
    EXPECT_TRUE(ColorNear(FaceTexel(m_cube->GetColorTexture(), 0, SIZE, SIZE / 2, SIZE - 9), COLORS[0]));
}

TEST_F(CubeMapTest, GlassSeesTheCubeAgainAlongEachAxis)
{
    auto creator =
        LoadProgram<CubeMapCreatorShader>("cubeMapCreator.vert", "cubeMapCreator.frag", "cubeMapCreator.geom");
    auto glass = LoadProgram<GlasBlinnPhongShader>("GlasBlinnPhong.vert", "GlasBlinnPhong.frag");
    ASSERT_TRUE(creator && glass);
    Capture(*creator);
    for (int face = 0; face < 6; ++face)
    {
        SCOPED_TRACE(face);
        // Looking through (no reflection, refraction index 0: straight through).
        EXPECT_TRUE(
            ColorNear(LookThroughGlass(*glass, AXES[face] + glm::vec3(0.01f, 0.0f, 0.02f), 0.0f), COLORS[face]));
    }
    EXPECT_TRUE(ColorNear(LookThroughGlass(*glass, glm::vec3(1, 0.444f, 0), 0.0f), glm::u8vec4(255)));
    // A full mirror looking down -Z shows what lies behind the viewer: the +Z wall.
    EXPECT_TRUE(ColorNear(LookThroughGlass(*glass, glm::vec3(0.01f, 0.0f, -1.0f), 1.0f), COLORS[4]));
}

TEST_F(CubeMapTest, GlassFresnelPowerAndRefractionIndexShapeWhatItShows)
{
    auto creator =
        LoadProgram<CubeMapCreatorShader>("cubeMapCreator.vert", "cubeMapCreator.frag", "cubeMapCreator.geom");
    auto glass = LoadProgram<GlasBlinnPhongShader>("GlasBlinnPhong.vert", "GlasBlinnPhong.frag");
    ASSERT_TRUE(creator && glass);
    Capture(*creator);

    // A full mirror seen head-on: with exponent 0 the Fresnel term is 1 (all reflection, the +Z
    // wall behind the viewer); with exponent 5 it falls to 0.04 at normal incidence, so the
    // -Z wall ahead shows through with a trace of the reflection.
    const glm::vec3 ahead(0.01f, 0.0f, -1.0f);
    EXPECT_TRUE(ColorNear(LookThroughGlass(*glass, ahead, 1.0f, 0.0f), COLORS[4]));
    const glm::vec3 mixed = 0.96f * glm::vec3(COLORS[5]) + 0.04f * glm::vec3(COLORS[4]);
    const glm::u8vec4 expected(glm::u8vec3(glm::round(mixed)), 255);
    EXPECT_TRUE(ColorNear(LookThroughGlass(*glass, ahead, 1.0f, 5.0f), expected, 4));
    EXPECT_FLOAT_EQ(m_uploadedFresnelPower, 5.0f);

    // Looking at the marker through a pane turned to face -X: straight through (index 0 or 1)
    // it is seen; glass of index 3 bends the ray towards the pane's normal, below the marker,
    // onto the +X wall.
    const glm::vec3 atMarker(1.0f, 0.444f, 0.0f);
    const glm::vec3 facingMinusX(-1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(ColorNear(LookThroughGlass(*glass, atMarker, 0.0f, 5.0f, 0.0f, facingMinusX), glm::u8vec4(255)));
    EXPECT_TRUE(ColorNear(LookThroughGlass(*glass, atMarker, 0.0f, 5.0f, 1.0f, facingMinusX), glm::u8vec4(255)));
    EXPECT_TRUE(ColorNear(LookThroughGlass(*glass, atMarker, 0.0f, 5.0f, 3.0f, facingMinusX), COLORS[0]));
    EXPECT_FLOAT_EQ(m_uploadedRefraction, 3.0f);
}

TEST_F(CubeMapTest, LitCaptureShadesEachWallAndSkinnedCaptureFollowsItsBones)
{
    auto lit = LoadProgram<CubeMapBlinnPhong>("cubeMapCreatorBlinn.vert", "cubeMapCreatorBlinn.frag",
                                              "cubeMapCreatorBlinn.geom");
    auto skinned = LoadProgram<CubeMapCreatorAniShader>("cubeMapCreatorAni.vert", "cubeMapCreatorAni.frag",
                                                        "cubeMapCreatorAni.geom");
    ASSERT_TRUE(lit && skinned);
    // A light shining down -Z: only the -Z wall (facing +Z) is lit.
    LightData lights;
    lights.m_numDirLights = 1;
    lights.m_dirLightDirection[0] = glm::vec3(0, 0, -1);
    lights.m_dirLightDiffuseColor[0] = glm::vec3(1);
    Camera camera;
    camera.SetPerspectiveProjection(60.0f, 1.0f, 0.1f, 10.0f);

    m_cube->Bind();
    glViewport(0, 0, SIZE, SIZE);
    m_cube->Clear();
    lit->Bind();
    for (int i = 0; i < 6; ++i)
        lit->RenderWithCamera(glm::vec3(0), camera, lights, m_walls[i]->Meshes(), glm::vec4(1));
    lit->Unbind();
    m_cube->Unbind();
    for (int face = 0; face < 6; ++face)
    {
        SCOPED_TRACE(face);
        const glm::u8vec4 texel = FaceTexel(m_cube->GetColorTexture(), face, SIZE, SIZE / 2, SIZE / 2);
        EXPECT_EQ(texel.r, face == 5 ? 255 : 0);
    }

    // A skinned wall in front of -Z, moved by its bone from -Z over to +X.
    auto skinnedModel = Model::Load(shadingtest::WriteSkinnedQuadCollada(m_dir), glm::mat4(1.0f), MOLF_triangulate);
    ASSERT_TRUE(skinnedModel);
    shadingtest::PlacedModel wall(skinnedModel);
    wall.SetMaterial(glm::vec3(1), m_white);
    wall.Object().SetPosition(glm::vec3(0, 0, -1));
    wall.Mesh().m_boneMatrices.assign(GameMesh::MAX_BONE_MATRICES, glm::mat4(1.0f));
    // Model space: back by 1 to the origin, over to x = 1, turned to face -X.
    wall.Mesh().m_boneMatrices[0] = glm::translate(glm::mat4(1.0f), glm::vec3(1, 0, 1)) *
                                    glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(0, 1, 0));
    m_cube->Bind();
    glViewport(0, 0, SIZE, SIZE);
    m_cube->Clear();
    skinned->Bind();
    skinned->Render(glm::vec3(0), wall.Meshes(), glm::vec4(0, 1, 0, 1));
    skinned->Unbind();
    m_cube->Unbind();
    EXPECT_TRUE(
        ColorNear(FaceTexel(m_cube->GetColorTexture(), 0, SIZE, SIZE / 2, SIZE / 2), glm::u8vec4(0, 255, 0, 255)));
    EXPECT_TRUE(
        ColorNear(FaceTexel(m_cube->GetColorTexture(), 5, SIZE, SIZE / 2, SIZE / 2), glm::u8vec4(0, 0, 0, 255)));
}

// The forms that choose the face in the vertex stage draw each mesh once per face its box
// reaches; what lands in the faces is what the geometry stage sends there.
TEST_F(CubeMapTest, VertexLayerFormsWriteTheFacesTheGeometryStageWrites)
{
    if (!CubeMapCreatorShader::VertexLayersSupported())
        GTEST_SKIP() << "the driver cannot choose the layer in the vertex stage";
    auto creator =
        LoadProgram<CubeMapCreatorShader>("cubeMapCreator.vert", "cubeMapCreator.frag", "cubeMapCreator.geom");
    auto skinned = LoadProgram<CubeMapCreatorAniShader>("cubeMapCreatorAni.vert", "cubeMapCreatorAni.frag",
                                                        "cubeMapCreatorAni.geom");
    auto skinnedModel = Model::Load(shadingtest::WriteSkinnedQuadCollada(m_dir), glm::mat4(1.0f), MOLF_triangulate);
    ASSERT_TRUE(creator && skinned && skinnedModel);
    // A skinned wall standing across the corner of +X and -Z, so that it reaches two faces.
    shadingtest::PlacedModel wall(skinnedModel);
    wall.SetMaterial(glm::vec3(1), m_white);
    wall.Object().SetPosition(glm::vec3(0.6f, 0.1f, -0.6f));
    wall.Object().LookAt(glm::vec3(1.6f, 0.1f, -1.6f));
    wall.Mesh().m_boneMatrices.assign(GameMesh::MAX_BONE_MATRICES, glm::mat4(1.0f));
    wall.Mesh().m_boneMatrices[0] = glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));

    auto captureFaces = [&](bool vertexLayers)
    {
        CubeMapCreatorShader::SetVertexLayersEnabled(vertexLayers);
        Capture(*creator);
        m_cube->Bind();
        glViewport(0, 0, SIZE, SIZE);
        skinned->Bind();
        skinned->Render(glm::vec3(0), wall.Meshes(), glm::vec4(0, 1, 0, 1));
        GLint drawn = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &drawn);
        skinned->Unbind();
        m_cube->Unbind();
        CubeMapCreatorShader::SetVertexLayersEnabled(true);
        std::vector<std::vector<uint8_t>> faces;
        for (int face = 0; face < 6; ++face)
            faces.push_back(FacePixels(m_cube->GetColorTexture(), face, SIZE));
        return std::make_pair(faces, static_cast<GLuint>(drawn));
    };
    const auto throughGeometry = captureFaces(false);
    const size_t formsBefore = creator->GetVariantCount() + skinned->GetVariantCount();
    const auto byVertexLayer = captureFaces(true);
    // Both programs built a vertex-layer form, and the skinned one drew with it.
    EXPECT_EQ(creator->GetVariantCount() + skinned->GetVariantCount(), formsBefore + 2);
    EXPECT_NE(byVertexLayer.second, throughGeometry.second);
    for (int face = 0; face < 6; ++face)
    {
        SCOPED_TRACE(face);
        EXPECT_TRUE(byVertexLayer.first[face] == throughGeometry.first[face]);
    }
    // The wall is in the picture, in the two faces it stands across: at the -Z edge of +X and
    // the +X edge of -Z.
    const glm::u8vec4 green(0, 255, 0, 255);
    EXPECT_TRUE(ColorNear(FaceTexel(m_cube->GetColorTexture(), 0, SIZE, SIZE - 3, SIZE / 2), green));
    EXPECT_TRUE(ColorNear(FaceTexel(m_cube->GetColorTexture(), 5, SIZE, 2, SIZE / 2), green));
}

TEST_F(CubeMapTest, RenderAtObjectCentresTheCubeOnTheWorldPosition)
{
    auto creator =
        LoadProgram<CubeMapCreatorShader>("cubeMapCreator.vert", "cubeMapCreator.frag", "cubeMapCreator.geom");
    ASSERT_TRUE(creator);
    GameObject parent, probe;
    AttachGameObject(&parent, &probe);
    parent.SetPosition(glm::vec3(5, 0, 0));
    probe.SetPosition(glm::vec3(0, 1, 0));
    creator->Bind();
    creator->RenderAtObject(probe, {}, glm::vec4(1));
    // Read from the program the capture drew with (a form of the creator).
    GLint drawn = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &drawn);
    glm::vec4 centre(0);
    glGetUniformfv(static_cast<GLuint>(drawn), glGetUniformLocation(static_cast<GLuint>(drawn), "lightPos"), &centre.x);
    creator->Unbind();
    EXPECT_EQ(centre, glm::vec4(5, 1, 0, 1));
    const glm::vec4 ahead = creator->GetCubeFaces().GetFaceMatrix(0) * glm::vec4(6, 1, 0, 1);
    EXPECT_NEAR(ahead.x / ahead.w, 0.0f, 1e-5f);
}

TEST_F(CubeMapTest, GlassWithoutCubeColourSaysSoOncePerDraw)
{
    auto glass = LoadProgram<GlasBlinnPhongShader>("GlasBlinnPhong.vert", "GlasBlinnPhong.frag");
    ASSERT_TRUE(glass);
    RenderTexture* depthOnly = RenderTexture::GenerateDepthOnly(GL_DEPTH_COMPONENT, 8, 8);
    ASSERT_TRUE(depthOnly);
    Camera camera;
    camera.SetPerspectiveProjection(60.0f, 1.0f, 0.1f, 10.0f);
    shadingtest::ColorTarget target(8);
    target.Begin();
    glass->Bind();
    LogCapture log;
    glass->RenderWithCamera(camera, depthOnly, LightData(), {&m_walls[5]->Mesh(), &m_walls[4]->Mesh()}, 1.0f);
    glass->Unbind();
    target.End();
    EXPECT_EQ(log.Lines().size(), 1u) << log.Text();
    EXPECT_TRUE(log.Contains("INFO:    There is no Color Texture attached to RenderTexture"));
    delete depthOnly;
}

} // namespace
} // namespace tav
