// The skinned programs' pre-skinned variants draw vertices posed on the CPU: the same pixels as
// the programs skinning on the GPU, and the vertices are posed again only when the bones move.

#include "tests/shading/ShadingTestScene.h"
#include "tests/support/GLTestContext.h"

#include "assets/Material.h"
#include "assets/Model.h"
#include "assets/SkinnedVertices.h"
#include "assets/Texture.h"
#include "scene/Camera.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/LightData.h"
#include "shading/BlinnPhongAnimationShader.h"
#include "shading/BlinnPhongNormalMapAnimationShader.h"
#include "shading/NormalLinearDepthAniShader.h"
#include "shading/SimpleColorAnimationShader.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <functional>

namespace tav
{
namespace
{

using shadingtest::LoadProgram;

// Holds one skinned model, two plain textures, a camera and a light for both tests. Each test
// places the model itself and sets the bone matrices on the placed mesh, and Draw() renders that
// mesh with the variants switched on or off.
class PreSkinnedVariantTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before any GL resource is made.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_dir = MakeTempDir("preskinned");
        const std::string path = shadingtest::WriteSkinnedQuadCollada(m_dir);
        m_skinned = Model::Load(path, glm::mat4(1.0f), MOLF_triangulate | MOLF_calcTangentSpace);
        ASSERT_TRUE(m_skinned);
        // The vertex arrays the skinned programs draw through, as the model catalogue makes them.
        ASSERT_TRUE(m_skinned->GenerateVAOs(VertexData_Position | VertexData_Bones));
        ASSERT_TRUE(
            m_skinned->GenerateVAOs(VertexData_Position | VertexData_Normal | VertexData_Tex2D | VertexData_Bones));
        m_white = shadingtest::SolidTexture(m_dir, "white.bmp", 255, 255, 255);
        // Under the usual 2c - 1 decoding this colour is almost (0, 0, 1), a normal map that
        // leaves the surface normal nearly as it is.
        m_flat = shadingtest::SolidTexture(m_dir, "flat.bmp", 128, 128, 255);
        m_camera.SetPerspectiveProjection(60.0f, 1.0f, 0.1f, 100.0f);
        m_camera.SetPosition(glm::vec3(0, 0, 3));
        m_lights.m_numDirLights = 1;
        m_lights.m_dirLightDirection[0] = glm::normalize(glm::vec3(0.3f, -0.2f, -1.0f));
        m_lights.m_dirLightDiffuseColor[0] = glm::vec3(1);
    }

    void TearDown() override
    {
        // The switch is static and outlives the fixture, so it is put back here even if a test
        // ends while it is off.
        Shader::SetVariantsEnabled(true);
        GLTest::TearDown();
    }

    /// The pixels of one drawing, with the programs' variants on (posed vertices) or off (the
    /// generic programs, skinning on the GPU).
    std::vector<uint8_t> Draw(shadingtest::PlacedModel& quad, bool variants,
                              const std::function<void(const std::vector<GameMesh*>&)>& draw)
    {
        // Must be set before the callback runs, since the callback both binds the program and
        // draws.
        Shader::SetVariantsEnabled(variants);
        shadingtest::ColorTarget target;
        target.Begin();
        draw(quad.Meshes());
        glUseProgram(0);
        target.End();
        // The running number keeps the pictures of one test apart: the first case gives
        // preskinned_0_gpu.png and preskinned_1_posed.png, the second starts at 2.
        if (const char* dir = std::getenv("TAV_SHADING_PNG_DIR"))
            target.SavePng(std::string(dir) + "/preskinned_" + std::to_string(m_shots++) +
                           (variants ? "_posed" : "_gpu") + ".png");
        Shader::SetVariantsEnabled(true);
        return target.ReadAll();
    }

    std::string m_dir;
    std::shared_ptr<Model> m_skinned;
    std::shared_ptr<Texture> m_white;
    std::shared_ptr<Texture> m_flat;
    Camera m_camera;
    LightData m_lights;
    int m_shots = 0;
};

TEST_F(PreSkinnedVariantTest, VariantsDrawThePixelsTheProgramsSkin)
{
    auto color = LoadProgram<SimpleColorAnimationShader>("simpleColor_animation.vert", "simpleColor_animation.frag");
    auto normalDepth =
        LoadProgram<NormalLinearDepthAniShader>("NormalLinearDepthAni.vert", "NormalLinearDepthAni.frag");
    auto blinn = LoadProgram<BlinnPhongAnimationShader>("blinnphong_animation.vert", "blinnphong.frag");
    auto normalMap = LoadProgram<BlinnPhongNormalMapAnimationShader>("blinnphong_normalmap_animation.vert",
                                                                     "blinnphong_normalmap.frag");
    ASSERT_TRUE(color && normalDepth && blinn && normalMap);

    // The program pointer is borrowed and the callbacks capture locals by reference, so the cases
    // must not outlive the shared pointers and matrices of this test.
    struct Case
    {
        const char* name;
        Shader* program;
        std::function<void(const std::vector<GameMesh*>&)> draw;
    };
    const glm::mat4 view = m_camera.GetViewMatrix();
    const glm::mat4 projection = m_camera.GetProjectionMatrix();
    const Case cases[] = {
        {"simple color animation", color.get(),
         [&](const std::vector<GameMesh*>& meshes)
         {
             color->Bind();
             color->Render(view, projection, meshes, glm::vec4(0.9f, 0.5f, 0.2f, 1.0f));
         }},
        {"normalLinearDepth animation", normalDepth.get(),
         [&](const std::vector<GameMesh*>& meshes)
         {
             normalDepth->Bind();
             normalDepth->Render(m_camera, meshes);
         }},
        {"blinnphong animation", blinn.get(),
         [&](const std::vector<GameMesh*>& meshes)
         {
             blinn->Bind();
             blinn->RenderWithCamera(m_camera, m_lights, meshes);
         }},
        {"blinnphong nm animation", normalMap.get(),
         [&](const std::vector<GameMesh*>& meshes)
         {
             normalMap->Bind();
             normalMap->Render(m_camera, m_lights, meshes);
         }},
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        shadingtest::PlacedModel quad(m_skinned);
        quad.SetMaterial(glm::vec3(1.0f), m_white);
        quad.Mesh().m_material->m_normalTexture = m_flat;
        quad.Object().SetScale(0.4f);
        GameMesh& mesh = quad.Mesh();
        mesh.m_boneMatrices.assign(GameMesh::MAX_BONE_MATRICES, glm::mat4(1.0f));
        // Turned, tilted towards the camera and moved: every column of the bone counts.
        mesh.m_boneMatrices[0] = glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0.6f, -0.3f, 0.2f)),
                                             glm::radians(35.0f), glm::normalize(glm::vec3(0.3f, 1.0f, 0.4f)));

        const std::vector<uint8_t> skinnedOnTheGpu = Draw(quad, false, c.draw);
        // Counted after the generic drawing, so a rise can come only from the posed one. Without
        // this check, a silent fall back to the generic program would give equal pixels and pass.
        // It relies on each program being drawn with variants on just once here.
        const size_t variantsBefore = c.program->GetVariantCount();
        const std::vector<uint8_t> posed = Draw(quad, true, c.draw);
        EXPECT_GT(c.program->GetVariantCount(), variantsBefore) << "the variant drew";

        // Both buffers are indexed up to posed.size() below, so a difference in size has to end
        // the test.
        ASSERT_EQ(posed.size(), skinnedOnTheGpu.size());
        size_t covered = 0;
        int largest = 0;
        for (size_t i = 0; i < posed.size(); ++i)
        {
            largest = std::max(largest, std::abs(int(posed[i]) - int(skinnedOnTheGpu[i])));
            // Looks at the first of every four bytes, so a pixel counts once however many of its
            // channels are lit.
            covered += (i % 4 == 0 && posed[i] > 0) ? 1 : 0;
        }
        // Skinning on the CPU and on the GPU may round differently, so one step of an 8-bit
        // channel is allowed.
        EXPECT_LE(largest, 1);
        // Two empty pictures would also be equal; this rules that out.
        EXPECT_GT(covered, 100u) << "the quad is in the picture";
    }
}

TEST_F(PreSkinnedVariantTest, VerticesArePosedAgainOnlyWhenTheBonesMove)
{
    shadingtest::PlacedModel quad(m_skinned);
    GameMesh& mesh = quad.Mesh();
    mesh.m_boneMatrices.assign(GameMesh::MAX_BONE_MATRICES, glm::mat4(1.0f));

    // The mesh hands out a pointer to vertices it keeps. The test holds on to it and reads the
    // pose count through it after later updates, so those must reuse the same object.
    SkinnedVertices* posed = mesh.UpdatePosedVertices();
    ASSERT_NE(posed, nullptr);
    EXPECT_EQ(posed->GetPoseCount(), 1u);
    EXPECT_EQ(mesh.UpdatePosedVertices(), posed);
    EXPECT_EQ(posed->GetPoseCount(), 1u) << "the same bones: nothing posed";

    mesh.m_boneMatrices[0] = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    mesh.UpdatePosedVertices();
    EXPECT_EQ(posed->GetPoseCount(), 2u);
    // Slot 0 keeps its matrix here, so a comparison of the first bone alone would leave the count
    // at 2.
    mesh.m_boneMatrices[59] = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    mesh.UpdatePosedVertices();
    EXPECT_EQ(posed->GetPoseCount(), 3u) << "any slot counts";

    // A mesh without bones has no vertices kept to pose.
    auto plain = Model::Load(shadingtest::WriteQuadObj(m_dir), glm::mat4(1.0f), MOLF_triangulate);
    ASSERT_TRUE(plain);
    shadingtest::PlacedModel still(plain);
    // Null is the normal answer for a mesh without bones, so callers must test the pointer before
    // using it.
    EXPECT_EQ(still.Mesh().UpdatePosedVertices(), nullptr);
}

} // namespace
} // namespace tav
