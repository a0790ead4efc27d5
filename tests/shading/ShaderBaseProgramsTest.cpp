// Building the lit-model programs, the shared mesh loop and its log lines, light limits.
#include "tests/shading/GenericProgramTest.h"
#include "tests/shading/ShadingTestScene.h"
#include "tests/support/GLTestContext.h"

#include "assets/Material.h"
#include "assets/Model.h"
#include "assets/Texture.h"
#include "engine/LogCapture.h"
#include "scene/Camera.h"
#include "scene/DirectionalLight.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/LightData.h"
#include "shading/BlinnPhongAnimationShader.h"
#include "shading/BlinnPhongNormalMapAnimationShader.h"
#include "shading/BlinnPhongNormalMapShader.h"
#include "shading/BlinnPhongShader.h"
#include "shading/CubeMapBlinnPhong.h"
#include "shading/CubeMapCreatorAniShader.h"
#include "shading/CubeMapCreatorShader.h"
#include "shading/GlasBlinnPhongShader.h"
#include "shading/LightLimits.h"
#include "shading/OmniShadowShader.h"
#include "shading/ReflectionShader.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <functional>
#include <set>

namespace tav
{
namespace
{

using shadingtest::LoadProgram;

// One program to build. The name serves as the failure trace and as the key by which the capacity
// test finds the builder. The build step is a function, so nothing is compiled until a test calls
// it.
struct ProgramCase
{
    const char* name;
    std::function<std::shared_ptr<Shader>()> build;
};

// Pairs each shader class with the source files it has to work with. Several classes appear twice
// with different sources, such as BlinnPhongShader with blinnphong and blinnphongEx, because the
// same lookups must succeed in both. The entries with a third file add a geometry stage. Calling
// this function builds no program.
std::vector<ProgramCase> ProgramCases()
{
    return {
        {"blinnphong", [] { return LoadProgram<BlinnPhongShader>("blinnphong.vert", "blinnphong.frag"); }},
        {"blinnphong animation",
         [] { return LoadProgram<BlinnPhongAnimationShader>("blinnphong_animation.vert", "blinnphong.frag"); }},
        {"blinnphong nm", []
         { return LoadProgram<BlinnPhongNormalMapShader>("blinnphong_normalmap.vert", "blinnphong_normalmap.frag"); }},
        {"blinnphong nm animation",
         []
         {
             return LoadProgram<BlinnPhongNormalMapAnimationShader>("blinnphong_normalmap_animation.vert",
                                                                    "blinnphong_normalmap.frag");
         }},
        {"blinnphong ex", [] { return LoadProgram<BlinnPhongShader>("blinnphongEx.vert", "blinnphongEx.frag"); }},
        {"blinnphong animation ex",
         [] { return LoadProgram<BlinnPhongAnimationShader>("blinnphong_animationEx.vert", "blinnphongEx.frag"); }},
        {"blinnphong nm ex",
         []
         {
             return LoadProgram<BlinnPhongNormalMapShader>("blinnphong_normalmapExSHEIT.vert",
                                                           "blinnphong_normalmapExSHEIT.frag");
         }},
        {"blinnphong nm animation ex",
         []
         {
             return LoadProgram<BlinnPhongNormalMapAnimationShader>("blinnphong_normalmap_animationEx.vert",
                                                                    "blinnphong_normalmapEx.frag");
         }},
        {"cube map creator",
         [] {
             return LoadProgram<CubeMapCreatorShader>("cubeMapCreator.vert", "cubeMapCreator.frag",
                                                      "cubeMapCreator.geom");
         }},
        {"cube map blinn",
         []
         {
             return LoadProgram<CubeMapBlinnPhong>("cubeMapCreatorBlinn.vert", "cubeMapCreatorBlinn.frag",
                                                   "cubeMapCreatorBlinn.geom");
         }},
        {"cube map creator animation",
         []
         {
             return LoadProgram<CubeMapCreatorAniShader>("cubeMapCreatorAni.vert", "cubeMapCreatorAni.frag",
                                                         "cubeMapCreatorAni.geom");
         }},
        {"glasBlinnPhong",
         [] { return LoadProgram<GlasBlinnPhongShader>("GlasBlinnPhong.vert", "GlasBlinnPhong.frag"); }},
        {"reflection", [] { return LoadProgram<ReflectionShader>("reflection.vert", "reflection.frag"); }},
        {"omniShadowMap",
         [] { return LoadProgram<OmniShadowShader>("omniShadow.vert", "omniShadow.frag", "omniShadow.geom"); }},
    };
}

class ShaderBaseProgramsTest : public GenericProgramTest
{
};

TEST_F(ShaderBaseProgramsTest, EveryProgramLinksWithEveryUniformItLooksUp)
{
    for (const ProgramCase& program : ProgramCases())
    {
        SCOPED_TRACE(program.name);
        // Opened before the build so that warnings about missing uniforms or failed compiles are
        // caught.
        LogCapture log;
        std::shared_ptr<Shader> shader = program.build();
        ASSERT_TRUE(shader);
        GLint linked = 0;
        glGetProgramiv(shader->m_programHandle, GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
        EXPECT_EQ(log.Count(LOG_WARNING), 0u) << log.Text();
        EXPECT_EQ(log.Count(LOG_ERROR), 0u) << log.Text();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        // Samplers of different types must not share a unit (Mesa refuses the draw).
        std::set<GLint> units;
        // insert().second is false when the unit is already in the set, so any repeated unit fails
        // here, even between two samplers of the same type.
        for (const auto& sampler : Shader::ActiveSamplerUnits(shader->m_programHandle))
            EXPECT_TRUE(units.insert(sampler.second).second) << sampler.first << " shares unit " << sampler.second;
    }
}

// Checks the starting limits of 1 directional, 6 positional and 1 spot light, then the two ways
// SetLightLimits can go: values within capacity are taken as given, larger ones are cut.
TEST_F(ShaderBaseProgramsTest, LitClassesStartAtOneSixOneAndClampTheirLimits)
{
    auto shader = LoadProgram<BlinnPhongAnimationShader>("blinnphong_animation.vert", "blinnphong.frag");
    ASSERT_TRUE(shader);
    EXPECT_EQ(shader->m_maxDirLights, 1u);
    EXPECT_EQ(shader->m_maxPosLights, 6u);
    EXPECT_EQ(shader->m_maxSpotLights, 1u);

    // All three values fit, and 0 is a valid limit that switches a light type off, not a request
    // for the default.
    shader->SetLightLimits(0, 3, 3);
    EXPECT_EQ(shader->m_maxDirLights, 0u);
    EXPECT_EQ(shader->m_maxPosLights, 3u);
    EXPECT_EQ(shader->m_maxSpotLights, 3u);

    LogCapture log;
    // Two of the three values are too large, yet one call gives one warning. The spot limit of 2
    // fits and must pass through unchanged.
    shader->SetLightLimits(9, 9, 2);
    EXPECT_EQ(shader->m_maxDirLights, 2u); // the view-space scratch holds 2 directions
    EXPECT_EQ(shader->m_maxPosLights, 8u);
    EXPECT_EQ(shader->m_maxSpotLights, 2u);
    EXPECT_EQ(log.Count(LOG_WARNING), 1u);
}

// A capacity is the smaller of what the class can hold and what the linked program declares, so
// one class can report different numbers: BlinnPhongShader gives 2, 8, 8 with blinnphong and 1, 3,
// 3 with blinnphongEx. The last part checks that the clamped limits also reach the uniforms.
TEST_F(ShaderBaseProgramsTest, CapacitiesAreTheLightArraysTheProgramDeclares)
{
    struct Case
    {
        const char* name;
        std::function<std::shared_ptr<Shader>()> build;
        uint32_t dir, pos, spot; // capacities: the class's, cut to the program's arrays
    };
    const std::vector<ProgramCase> programs = ProgramCases();
    // Finds a builder by its name in the list. Both returns must have the same type for the
    // lambda's return type to be deduced, hence the explicit empty function. A misspelt name gives
    // that empty function, which the ASSERT on c.build stops before it is called.
    auto program = [&](const char* name)
    {
        for (const ProgramCase& p : programs)
            if (std::string(p.name) == name)
                return p.build;
        return std::function<std::shared_ptr<Shader>()>();
    };
    const Case cases[] = {
        {"blinnphong", program("blinnphong"), 2, 8, 8},
        {"blinnphong nm", program("blinnphong nm"), 2, 8, 8},
        {"cube map blinn", program("cube map blinn"), 2, 8, 8},
        // The "ex" programs hold 1 directional, 3 positional and 3 spot lights.
        {"blinnphong ex", program("blinnphong ex"), 1, 3, 3},
        {"blinnphong animation ex", program("blinnphong animation ex"), 1, 3, 3},
        {"blinnphong nm ex", program("blinnphong nm ex"), 1, 3, 3},
        {"blinnphong nm animation ex", program("blinnphong nm animation ex"), 1, 3, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.build);
        LogCapture building;
        std::shared_ptr<Shader> shader = c.build();
        ASSERT_TRUE(shader);
        EXPECT_EQ(building.Count(LOG_WARNING), 0u) << building.Text();
        // The loop holds plain Shader pointers to different classes. The cast reaches the limits
        // they share and gives null for a class without them.
        auto* limits = dynamic_cast<LightLimits*>(shader.get());
        ASSERT_NE(limits, nullptr);
        EXPECT_EQ(limits->GetDirCapacity(), c.dir);
        EXPECT_EQ(limits->GetPosCapacity(), c.pos);
        EXPECT_EQ(limits->GetSpotCapacity(), c.spot);
        // The defaults (1, 6, 1) are cut to the program without a word.
        EXPECT_EQ(limits->m_maxPosLights, std::min(6u, c.pos));

        // A fresh capture, so the count below covers only the SetLightLimits call and not the
        // build.
        LogCapture log;
        // For blinnphong only the directional value exceeds its capacity (8 against 2), for the
        // "ex" programs all three do. Both cases must log exactly one warning.
        limits->SetLightLimits(8, 8, 8);
        EXPECT_EQ(limits->m_maxDirLights, c.dir);
        EXPECT_EQ(limits->m_maxPosLights, c.pos);
        EXPECT_EQ(limits->m_maxSpotLights, c.spot);
        EXPECT_EQ(log.Count(LOG_WARNING), 1u) << log.Text();
    }

    // What a reduced program is told matches what it holds.
    auto reduced = LoadProgram<BlinnPhongShader>("blinnphongEx.vert", "blinnphongEx.frag");
    ASSERT_TRUE(reduced);
    LogCapture log;
    // The request for 2, 6, 6 is cut to 1, 3, 3. The scene below then offers six positional and
    // six spot lights, twice what the program can hold.
    reduced->SetLightLimits(2, 6, 6);
    LightData lights;
    for (int i = 0; i < 6; ++i)
    {
        // The counter is both the next free slot and the number of lights, so it moves on with
        // each write.
        lights.m_posLightPosition[lights.m_numPosLights++] = glm::vec3(float(i), 0.0f, 0.0f);
        lights.m_spotLightPosition[lights.m_numSpotLights++] = glm::vec3(0.0f, float(i), 0.0f);
    }
    Camera camera;
    reduced->Bind();
    // The mesh list is empty, so this call writes the light uniforms without drawing anything.
    reduced->RenderWithCamera(camera, lights, {});
    // Starting at 0 makes a failed query visible: if a uniform name were unknown, the value would
    // stay 0 and miss the expected 3.
    GLuint pos = 0, spot = 0;
    glGetUniformuiv(reduced->m_programHandle, glGetUniformLocation(reduced->m_programHandle, "numPosLights"), &pos);
    glGetUniformuiv(reduced->m_programHandle, glGetUniformLocation(reduced->m_programHandle, "numSpotLights"), &spot);
    reduced->Unbind();
    EXPECT_EQ(pos, 3u);
    EXPECT_EQ(spot, 3u);
    EXPECT_TRUE(log.Contains("Light limits (2, 6, 6) clamped to (1, 3, 3)")) << log.Text();
}

// The three masks together show which bit carries which name. 0x1b and 0x93 share 0x01, 0x02 and
// 0x10, which give position, normal and texture coordinates; 0x08 adds the bones and 0x80 the
// tangent space. The names don't follow the bit values: in 0x9b the bones come last although 0x08
// is lower than 0x10. No GL context is needed, so this is a plain TEST.
TEST(ShaderBaseNamesTest, VertexDataNamesReadAsTheLogLinesDo)
{
    EXPECT_EQ(MeshShader::VertexDataNames(0x1b),
              "VertexData_Position | VertexData_Normal | VertexData_Tex2D | VertexData_Bones");
    EXPECT_EQ(MeshShader::VertexDataNames(0x93),
              "VertexData_Position | VertexData_Normal | VertexData_Tex2D | VertexData_TangentSpace");
    EXPECT_EQ(MeshShader::VertexDataNames(0x9b), "VertexData_Position | VertexData_Normal | VertexData_Tex2D | "
                                                 "VertexData_TangentSpace | VertexData_Bones");
}

/// A lit quad scene: one model, a camera at (0, 0, 3) looking down -Z, a head-on white light.
class MeshLoopTest : public GLTest
{
protected:
    // A skip or fatal failure inside the base SetUp returns only from that function. Without the
    // check, this one would go on to load textures and models with no usable context.
    void SetUp() override
    {
        GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_dir = MakeTempDir("shading_meshloop");
        // The quad file has positions, normals and one set of texture coordinates, but no bones.
        // MissingVertexArrayIsReportedInTheClassesForm depends on that.
        m_model = Model::Load(shadingtest::WriteQuadObj(m_dir), glm::mat4(1.0f), MOLF_triangulate);
        ASSERT_TRUE(m_model);
        m_white = shadingtest::SolidTexture(m_dir, "white.bmp", 255, 255, 255);
        // At distance 3 a 60 degree view shows 3 * tan(30) = 1.73 units to each side of the centre
        // in the plane z = 0. With aspect 1 this holds for width and height alike.
        m_camera.SetPerspectiveProjection(60.0f, 1.0f, 0.1f, 100.0f);
        m_camera.SetPosition(glm::vec3(0, 0, 3));
        m_light = std::make_unique<DirectionalLight>(1.0f, 0.0f, glm::vec3(0, 0, -1));
        m_lights.AddDirectionalLight(m_light.get());
    }

    std::string m_dir;
    std::shared_ptr<Model> m_model;
    std::shared_ptr<Texture> m_white;
    Camera m_camera;
    // m_lights is filled through a raw pointer to this light. Members are destroyed in reverse
    // order, so declaring the light first keeps it alive for as long as m_lights exists.
    std::unique_ptr<DirectionalLight> m_light;
    LightData m_lights;
};

// The null entry stands between two valid meshes, so the loop must step over it and carry on, not
// stop there. The pixels prove that both neighbours were drawn.
TEST_F(MeshLoopTest, NullEntryIsSkippedWithOneWarningAndTheOthersAreDrawn)
{
    auto shader = LoadProgram<BlinnPhongShader>("blinnphong.vert", "blinnphong.frag");
    ASSERT_TRUE(shader);
    shadingtest::PlacedModel left(m_model), right(m_model);
    left.SetMaterial(glm::vec3(1), m_white);
    right.SetMaterial(glm::vec3(1), m_white);
    left.Object().SetPosition(glm::vec3(-0.9f, 0, 0));
    left.Object().SetScale(0.3f);
    right.Object().SetPosition(glm::vec3(0.9f, 0, 0));
    right.Object().SetScale(0.3f);

    shadingtest::ColorTarget target;
    target.Begin();
    shader->Bind();
    LogCapture log;
    shader->RenderWithCamera(m_camera, m_lights, {&left.Mesh(), nullptr, &right.Mesh()});
    shader->Unbind();
    target.End();

    EXPECT_EQ(log.Count(LOG_WARNING), 1u);
    EXPECT_TRUE(log.Contains("WARNING: A GameMesh in the objectsToRender is null in BlinnPhongShader::Render"))
        << log.Text();
    // A quarter of the width is -0.5 in NDC, which is x = -0.87 in the plane z = 0. The left quad
    // spans -1.2 to -0.6 (centre -0.9, half width 0.3), so the sample hits it. The right side
    // mirrors this, and the centre column x = 0 falls in the gap.
    const int q = target.Size() / 4;
    EXPECT_GT(target.Pixel(q - 1, 2 * q).r, 200); // the left quad
    EXPECT_GT(target.Pixel(3 * q, 2 * q).r, 200); // the right quad
    EXPECT_EQ(target.Pixel(2 * q, 2 * q).r, 0);   // nothing between them
}

// Covers both ways a parent can be wrong: orphan has none at all, and adopted hangs below a
// GameObject that is not a GameModel. Each must log its own error, hence the count of 2.
TEST_F(MeshLoopTest, MeshWithoutGameModelParentIsRefusedWithTheError)
{
    auto shader =
        LoadProgram<CubeMapCreatorShader>("cubeMapCreator.vert", "cubeMapCreator.frag", "cubeMapCreator.geom");
    ASSERT_TRUE(shader);
    GameMesh orphan(0, std::make_shared<Material>(), false);
    GameObject notAModel;
    GameMesh adopted(0, std::make_shared<Material>(), false);
    AttachGameObject(&notAModel, &adopted);

    shader->Bind();
    LogCapture log;
    shader->Render(glm::vec3(0), {&orphan, &adopted}, glm::vec4(1));
    shader->Unbind();
    EXPECT_EQ(log.Count(LOG_ERROR), 2u) << log.Text();
    EXPECT_TRUE(
        log.Contains("ERROR:   Invalid parent of GameMesh, should be a GameModel, in CubeMapCreatorShader::Render"))
        << log.Text();
}

// Each of these shaders asks for a vertex layout the plain quad was not loaded with, so the lookup
// of its vertex array fails. The loop must log one error, in the wording of that class, and leave
// no vertex array bound.
TEST_F(MeshLoopTest, MissingVertexArrayIsReportedInTheClassesForm)
{
    shadingtest::PlacedModel quad(m_model);
    quad.SetMaterial(glm::vec3(1), m_white);
    // The three classes take different arguments to render, so the call is wrapped in a function
    // and run later, once the right shader is bound and the log is being captured.
    struct Case
    {
        std::function<void()> render;
        const char* line;
    };
    auto animated = LoadProgram<BlinnPhongAnimationShader>("blinnphong_animation.vert", "blinnphong.frag");
    auto creatorAni = LoadProgram<CubeMapCreatorAniShader>("cubeMapCreatorAni.vert", "cubeMapCreatorAni.frag",
                                                           "cubeMapCreatorAni.geom");
    auto normalMap = LoadProgram<BlinnPhongNormalMapShader>("blinnphong_normalmap.vert", "blinnphong_normalmap.frag");
    ASSERT_TRUE(animated && creatorAni && normalMap);
    // The lambdas capture by reference, so they may only run while the shaders and the quad of
    // this test exist. Two lines spell the layout out; CubeMapCreatorAniShader prints the mask in
    // hex, and 1b is the same set of names the animated shader lists.
    const std::vector<Case> cases = {
        {[&] { animated->RenderWithCamera(m_camera, m_lights, quad.Meshes()); },
         "ERROR:   Couldn't bind VAO for mesh[0] and vertex-data-config[VertexData_Position | VertexData_Normal | "
         "VertexData_Tex2D | VertexData_Bones]"},
        {[&] { creatorAni->Render(glm::vec3(0), quad.Meshes(), glm::vec4(1)); },
         "ERROR:   Couldn't bind VAO for mesh[0] and vertex-data-config[1b]"},
        {[&] { normalMap->Render(m_camera, m_lights, quad.Meshes()); },
         "ERROR:   Couldn't bind VAO for mesh[0] and vertex-data-config[VertexData_Position | VertexData_Normal | "
         "VertexData_Tex2D | VertexData_TangentSpace]"},
    };
    // Runs parallel to cases: entry i is the shader that case i renders with, so both lists must
    // keep the same order.
    std::vector<std::shared_ptr<Shader>> shaders = {animated, creatorAni, normalMap};
    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(cases[i].line);
        shaders[i]->Bind();
        LogCapture log;
        cases[i].render();
        shaders[i]->Unbind();
        EXPECT_EQ(log.Count(LOG_ERROR), 1u) << log.Text();
        EXPECT_TRUE(log.Contains(cases[i].line)) << log.Text();
        // After the failed bind, array zero must be bound. The -1 start keeps an unanswered query
        // from passing.
        GLint vertexArray = -1;
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        EXPECT_EQ(vertexArray, 0);
    }
}

} // namespace
} // namespace tav
