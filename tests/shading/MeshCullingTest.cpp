// Meshes whose box lies outside the clip volume of a draw are not drawn at all: the primitives
// the vertex stage sends on show it. Meshes moved by their bones are judged by where the bones
// put them. A mesh without the vertex array of the draw is reported whether it is in view or not.

#include "tests/shading/ShadingTestScene.h"
#include "tests/support/GLTestContext.h"

#include "assets/Model.h"
#include "engine/LogCapture.h"
#include "scene/Camera.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/LightData.h"
#include "shading/BlinnPhongNormalMapAnimationShader.h"
#include "shading/SimpleColorAnimationShader.h"
#include "shading/SimpleColorShader.h"

#include <glm/gtc/matrix_transform.hpp>

#include <functional>

namespace tav
{
namespace
{

using shadingtest::LoadProgram;

/// The warnings and errors of a log (the render targets of the test log INFO lines).
std::vector<std::string> Problems(const LogCapture& log)
{
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines())
        if (line.rfind("INFO", 0) != 0)
            lines.push_back(line);
    return lines;
}

class MeshCullingTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_dir = MakeTempDir("mesh_culling");
        m_quad = Model::Load(shadingtest::WriteQuadObj(m_dir), glm::mat4(1.0f), MOLF_triangulate);
        m_skinned = Model::Load(shadingtest::WriteSkinnedQuadCollada(m_dir), glm::mat4(1.0f), MOLF_triangulate);
        ASSERT_TRUE(m_quad && m_skinned);
        // The vertex arrays the programs draw through, as the model catalogue makes them.
        ASSERT_TRUE(m_quad->GenerateVAOs(VertexData_Position));
        ASSERT_TRUE(m_skinned->GenerateVAOs(VertexData_Position | VertexData_Bones));
        m_camera.SetPerspectiveProjection(60.0f, 1.0f, 0.1f, 100.0f);
        m_camera.SetPosition(glm::vec3(0, 0, 3));
    }

    void TearDown() override
    {
        Shader::SetVariantsEnabled(true);
        GLTest::TearDown();
    }

    /// Primitives the vertex stage sent on during draw, and whether any pixel was covered.
    std::pair<GLuint, bool> Count(const std::function<void()>& draw)
    {
        shadingtest::ColorTarget target;
        target.Begin();
        GLuint query = 0;
        glGenQueries(1, &query);
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        draw();
        glEndQuery(GL_PRIMITIVES_GENERATED);
        GLuint primitives = 0;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
        glDeleteQueries(1, &query);
        glUseProgram(0);
        target.End();
        return {primitives, target.MeanRed() > 0.0f};
    }

    std::string m_dir;
    std::shared_ptr<Model> m_quad;
    std::shared_ptr<Model> m_skinned;
    Camera m_camera;
};

TEST_F(MeshCullingTest, OnlyMeshesThatCanReachTheTargetAreDrawn)
{
    auto color = LoadProgram<SimpleColorShader>("simpleColor.vert", "simpleColor.frag");
    ASSERT_TRUE(color);
    struct Case
    {
        const char* name;
        glm::vec3 position;
        bool drawn;
    };
    const Case cases[] = {
        {"in front", glm::vec3(0, 0, 0), true},
        {"across the left edge", glm::vec3(-1.9f, 0, 0), true},
        {"beside the view", glm::vec3(40, 0, 0), false},
        {"behind the eye", glm::vec3(0, 0, 10), false},
        {"beyond the far plane", glm::vec3(0, 0, -200), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        shadingtest::PlacedModel quad(m_quad);
        quad.Object().SetPosition(c.position);
        const auto [primitives, covered] = Count(
            [&]
            {
                color->Bind();
                color->Render(m_camera.GetViewMatrix(), m_camera.GetProjectionMatrix(), quad.Meshes(), glm::vec4(1.0f));
            });
        EXPECT_EQ(primitives > 0, c.drawn);
        EXPECT_EQ(covered, c.drawn);
    }
}

TEST_F(MeshCullingTest, SkinnedMeshesAreJudgedWhereTheirBonesPutThem)
{
    auto color = LoadProgram<SimpleColorAnimationShader>("simpleColor_animation.vert", "simpleColor_animation.frag");
    ASSERT_TRUE(color);
    for (bool posedOnTheCpu : {false, true})
    {
        SCOPED_TRACE(posedOnTheCpu ? "pre-skinned variant" : "skinned on the GPU");
        Shader::SetVariantsEnabled(posedOnTheCpu);
        for (bool bonesBringItBack : {true, false})
        {
            SCOPED_TRACE(bonesBringItBack ? "bones move it into view" : "bones leave it out of view");
            shadingtest::PlacedModel quad(m_skinned);
            quad.Object().SetPosition(glm::vec3(40, 0, 0));
            GameMesh& mesh = quad.Mesh();
            mesh.m_boneMatrices.assign(GameMesh::MAX_BONE_MATRICES, glm::mat4(1.0f));
            if (bonesBringItBack)
                mesh.m_boneMatrices[0] = glm::translate(glm::mat4(1.0f), glm::vec3(-40, 0, 0));
            const auto [primitives, covered] = Count(
                [&]
                {
                    color->Bind();
                    color->Render(m_camera.GetViewMatrix(), m_camera.GetProjectionMatrix(), quad.Meshes(),
                                  glm::vec4(1.0f));
                });
            EXPECT_EQ(covered, bonesBringItBack);
            // The GPU skins after the test, so it draws what its bones might move; posed
            // vertices that stay out of view are not drawn.
            EXPECT_EQ(primitives > 0, bonesBringItBack || !posedOnTheCpu);
        }
    }
}

TEST_F(MeshCullingTest, AMeshWithoutTheVertexArrayIsReportedAtEveryDrawInViewOrNot)
{
    // A model made without the arrays a program needs: the quad holds only the array of its own
    // attributes, the skinned quad no tangents.
    auto bare = Model::Load(shadingtest::WriteQuadObj(m_dir), glm::mat4(1.0f), MOLF_triangulate);
    ASSERT_TRUE(bare);
    ASSERT_FALSE(bare->BindVAO(0, VertexData_Position));
    auto color = LoadProgram<SimpleColorShader>("simpleColor.vert", "simpleColor.frag");
    auto normalMapped = LoadProgram<BlinnPhongNormalMapAnimationShader>("blinnphong_normalmap_animation.vert",
                                                                        "blinnphong_normalmap.frag");
    ASSERT_TRUE(color && normalMapped);
    const LightData lights;

    struct Case
    {
        const char* name;
        std::shared_ptr<Model> model;
        bool variants; ///< skinned meshes posed on the CPU (the pre-skinned variant)
        std::function<void(const std::vector<GameMesh*>&)> render;
        const char* line;
    };
    const Case cases[] = {
        {"static", bare, true,
         [&](const std::vector<GameMesh*>& meshes)
         {
             color->Bind();
             color->Render(m_camera.GetViewMatrix(), m_camera.GetProjectionMatrix(), meshes, glm::vec4(1.0f));
         },
         "ERROR:   Couldn't bind VAO for mesh[0] and vertex-data-config[1]"},
        {"pre-skinned variant", m_skinned, true,
         [&](const std::vector<GameMesh*>& meshes)
         {
             normalMapped->Bind();
             normalMapped->Render(m_camera, lights, meshes);
         },
         "ERROR:   Couldn't bind VAO for mesh[0] and vertex-data-config[VertexData_Position | VertexData_Normal | "
         "VertexData_Tex2D | VertexData_TangentSpace | VertexData_Bones]"},
        {"skinned on the GPU", m_skinned, false,
         [&](const std::vector<GameMesh*>& meshes)
         {
             normalMapped->Bind();
             normalMapped->Render(m_camera, lights, meshes);
         },
         "ERROR:   Couldn't bind VAO for mesh[0] and vertex-data-config[VertexData_Position | VertexData_Normal | "
         "VertexData_Tex2D | VertexData_TangentSpace | VertexData_Bones]"},
    };
    const std::pair<const char*, glm::vec3> places[] = {{"in front", glm::vec3(0, 0, 0)},
                                                        {"beside the view", glm::vec3(40, 0, 0)},
                                                        {"behind the eye", glm::vec3(0, 0, 10)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Shader::SetVariantsEnabled(c.variants);
        for (const auto& [place, position] : places)
        {
            SCOPED_TRACE(place);
            shadingtest::PlacedModel without(c.model);
            without.Object().SetPosition(position);
            LogCapture log;
            for (int frame = 0; frame < 3; ++frame)
                Count([&] { c.render(without.Meshes()); });
            EXPECT_EQ(Problems(log), std::vector<std::string>(3, c.line));
        }
    }

    // The meshes after it in the list are drawn as ever.
    Shader::SetVariantsEnabled(true);
    shadingtest::PlacedModel without(bare);
    without.Object().SetPosition(glm::vec3(40, 0, 0));
    shadingtest::PlacedModel with(m_quad);
    LogCapture log;
    const auto [primitives, covered] = Count(
        [&]
        {
            color->Bind();
            color->Render(m_camera.GetViewMatrix(), m_camera.GetProjectionMatrix(),
                          {without.Meshes()[0], with.Meshes()[0]}, glm::vec4(1.0f));
        });
    EXPECT_EQ(Problems(log), std::vector<std::string>(1, cases[0].line));
    EXPECT_GT(primitives, 0u);
    EXPECT_TRUE(covered);
}

} // namespace
} // namespace tav
