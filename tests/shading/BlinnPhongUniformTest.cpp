// What the lit classes upload: light spaces, counts within the limits, shadow slots, materials.
#include "tests/shading/GenericProgramTest.h"
#include "tests/shading/ShadingTestScene.h"
#include "tests/support/GLTestContext.h"

#include "assets/Material.h"
#include "assets/Model.h"
#include "engine/LogCapture.h"
#include "scene/Camera.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/LightData.h"
#include "scene/ShadowCamera.h"
#include "scene/Spotlight.h"
#include "shading/BlinnPhongAnimationShader.h"
#include "shading/BlinnPhongNormalMapShader.h"
#include "shading/BlinnPhongShader.h"
#include "shading/CubeMapBlinnPhong.h"
#include "shading/GlasBlinnPhongShader.h"
#include "shading/PlaceholderTextures.h"

#include <glm/gtc/matrix_transform.hpp>

#include <string>

namespace tav
{
namespace
{

using shadingtest::LoadProgram;

// Starts from a value that no case expects. glGetUniformfv writes nothing when the location is -1,
// so a misspelt or inactive uniform reads back as -999 and fails the comparison instead of passing
// by chance.
glm::vec3 UniformVec3(GLuint program, const std::string& name)
{
    glm::vec3 value(-999.0f);
    glGetUniformfv(program, glGetUniformLocation(program, name.c_str()), &value.x);
    return value;
}

glm::vec2 UniformVec2(GLuint program, const std::string& name)
{
    glm::vec2 value(-999.0f);
    glGetUniformfv(program, glGetUniformLocation(program, name.c_str()), &value.x);
    return value;
}

float UniformFloat(GLuint program, const std::string& name)
{
    float value = -999.0f;
    glGetUniformfv(program, glGetUniformLocation(program, name.c_str()), &value);
    return value;
}

// The light counts are unsigned uniforms, hence the uiv query. 999 lies far above every count
// expected here, the highest being 6, so a count that could not be read stands out.
GLuint UniformUint(GLuint program, const std::string& name)
{
    GLuint value = 999;
    glGetUniformuiv(program, glGetUniformLocation(program, name.c_str()), &value);
    return value;
}

// Serves the shadow enable flags and the sampler uniforms. For a sampler the integer read back is
// the texture unit it points to, not a texture name.
GLint UniformInt(GLuint program, const std::string& name)
{
    GLint value = -999;
    glGetUniformiv(program, glGetUniformLocation(program, name.c_str()), &value);
    return value;
}

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f)
{
    // All three components must differ by strictly less than eps, so a NaN in either vector fails
    // as well.
    if (glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(eps))))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

// Writes straight into the arrays and raises the count without a bounds check, so callers must
// stay within the capacity of LightData. The tests below add at most 8 lights of a kind.
void AddPositional(LightData& lights, const glm::vec3& position)
{
    const uint32_t i = lights.m_numPosLights++;
    lights.m_posLightPosition[i] = position;
    lights.m_posLightDiffuseColor[i] = glm::vec3(1);
}

// The cutoff is a cosine: 0.9 is a half angle of about 25.8 degrees. The direction is stored with
// the length it is given.
void AddSpot(LightData& lights, const glm::vec3& position, const glm::vec3& direction)
{
    const uint32_t i = lights.m_numSpotLights++;
    lights.m_spotLightPosition[i] = position;
    lights.m_spotLightDirection[i] = direction;
    lights.m_spotLightCosCutoff[i] = 0.9f;
}

// No normalising here. The first test stores (0, 0, -3) and relies on that length to tell a raw
// upload from a normalised one.
void AddDirectional(LightData& lights, const glm::vec3& direction)
{
    const uint32_t i = lights.m_numDirLights++;
    lights.m_dirLightDirection[i] = direction;
}

class LitUniformTest : public GenericProgramTest
{
protected:
    // An empty mesh list. Rendering with it uploads the lights without drawing any geometry, which
    // is enough for the tests that check only light and shadow slot uniforms.
    std::vector<GameMesh*> m_none;
};

// Runs the same lights through both programs. Blinn-Phong must receive positions and unit
// directions transformed by the camera's view, while normal mapping must receive the stored world
// values unchanged, plus the eye position.
TEST_F(LitUniformTest, LightsArriveInViewSpaceForBlinnPhongAndInWorldSpaceForNormalMapping)
{
    auto blinn = LoadProgram<BlinnPhongShader>("blinnphong.vert", "blinnphong.frag");
    auto normalMap = LoadProgram<BlinnPhongNormalMapShader>("blinnphong_normalmap.vert", "blinnphong_normalmap.frag");
    ASSERT_TRUE(blinn && normalMap);

    struct Case
    {
        const char* what;
        glm::vec3 cameraPosition;
        float cameraYaw;
        glm::vec3 viewPosition;  // of the light at (0, 0, -5)
        glm::vec3 viewDirection; // of a directional light along (0, 0, -3)
    };
    // The second case moves positions but not directions, since a translation does not affect a
    // direction. In the third the camera looks down -X, so world -Z lies to its right: the light
    // at (0, 0, -5) lands at (5, 0, 0), and the direction (0, 0, -3) becomes (3, 0, 0), then (1,
    // 0, 0) once normalised.
    const Case cases[] = {
        {"camera at the origin looking down -Z", glm::vec3(0), 0.0f, glm::vec3(0, 0, -5), glm::vec3(0, 0, -1)},
        {"camera moved 2 along +X", glm::vec3(2, 0, 0), 0.0f, glm::vec3(-2, 0, -5), glm::vec3(0, 0, -1)},
        {"camera turned to look down -X", glm::vec3(0), 90.0f, glm::vec3(5, 0, 0), glm::vec3(1, 0, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new camera for each case, so that no position or yaw carries over from the one before.
        Camera camera;
        camera.SetPerspectiveProjection(60.0f, 1.0f, 0.1f, 100.0f);
        camera.SetPosition(c.cameraPosition);
        camera.RotateY(c.cameraYaw);
        LightData lights;
        AddPositional(lights, glm::vec3(0, 0, -5));
        AddDirectional(lights, glm::vec3(0, 0, -3));
        // Same position and direction as the two lights above, so one pair of expected values
        // covers both kinds.
        AddSpot(lights, glm::vec3(0, 0, -5), glm::vec3(0, 0, -3));

        blinn->Bind();
        blinn->RenderWithCamera(camera, lights, m_none);
        // Uniform values belong to the program object and are queried by its handle, so reading
        // them back does not depend on which program is current.
        const GLuint b = blinn->m_programHandle;
        EXPECT_TRUE(Near(UniformVec3(b, "posLightPosition[0]"), c.viewPosition));
        EXPECT_TRUE(Near(UniformVec3(b, "spotLightPosition[0]"), c.viewPosition));
        EXPECT_TRUE(Near(UniformVec3(b, "dirLightDirection[0]"), c.viewDirection)); // normalised
        EXPECT_TRUE(Near(UniformVec3(b, "spotLightDirection[0]"), c.viewDirection));

        normalMap->Bind();
        normalMap->Render(camera, lights, m_none);
        const GLuint n = normalMap->m_programHandle;
        EXPECT_TRUE(Near(UniformVec3(n, "posLightPosition[0]"), glm::vec3(0, 0, -5)));
        EXPECT_TRUE(Near(UniformVec3(n, "dirLightDirection[0]"), glm::vec3(0, 0, -3))); // as stored
        EXPECT_TRUE(Near(UniformVec3(n, "spotLightDirection[0]"), glm::vec3(0, 0, -3)));
        // With lights in world space the eye position has to be in world space too, so it must
        // equal the camera position and ignore the yaw.
        EXPECT_TRUE(Near(UniformVec3(n, "eyePosWS"), c.cameraPosition));
        normalMap->Unbind();
    }
}

// A reflected scene needs its lights reflected by the same matrix, or the mirror image would be
// lit from the wrong side. With an identity view, the only change left in the uploaded values is
// the mirror itself, plus the normalising of directions.
TEST_F(LitUniformTest, MirroredRenderMirrorsTheLightsWithTheGeometry)
{
    auto blinn = LoadProgram<BlinnPhongShader>("blinnphong.vert", "blinnphong.frag");
    ASSERT_TRUE(blinn);
    Camera camera; // view = identity
    LightData lights;
    AddPositional(lights, glm::vec3(1, 2, -5));
    AddDirectional(lights, glm::vec3(0, -2, -2));
    const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)); // the plane z = 0
    blinn->Bind();
    blinn->RenderMirroredWithCamera(camera, lights, m_none, mirror);
    // The mirror flips z only: (1, 2, -5) becomes (1, 2, 5).
    EXPECT_TRUE(Near(UniformVec3(blinn->m_programHandle, "posLightPosition[0]"), glm::vec3(1, 2, 5)));
    // (0, -2, -2) mirrors to (0, -2, 2), which normalises to about (0, -0.707, 0.707).
    EXPECT_TRUE(Near(UniformVec3(blinn->m_programHandle, "dirLightDirection[0]"), glm::normalize(glm::vec3(0, -1, 1))));
    blinn->Unbind();
}

// Each program has its own limit per kind of light. The uploaded count must be the smaller of the
// number added and that limit, the lights kept must be the first ones added, and array elements
// past the count must not be written.
TEST_F(LitUniformTest, CountsRespectTheLimitsAndTheFirstLightsAdded)
{
    auto blinn = LoadProgram<BlinnPhongShader>("blinnphong.vert", "blinnphong.frag");
    auto reduced = LoadProgram<BlinnPhongShader>("blinnphongEx.vert", "blinnphongEx.frag");
    auto glass = LoadProgram<GlasBlinnPhongShader>("GlasBlinnPhong.vert", "GlasBlinnPhong.frag");
    auto cube = LoadProgram<CubeMapBlinnPhong>("cubeMapCreatorBlinn.vert", "cubeMapCreatorBlinn.frag",
                                               "cubeMapCreatorBlinn.geom");
    ASSERT_TRUE(blinn && reduced && glass && cube);
    // Same class as blinn but with other shader sources, so its limits are set on the instance.
    // The first argument is the directional limit: with 0 the case below expects no directional
    // light although one is added.
    reduced->SetLightLimits(0, 3, 3);

    // Positional light i sits at x = i + 1, so each array element reveals which light it came
    // from: element 2 must read (3, 0, 0). Spotlights are spread along y in the same way.
    auto lightsWith = [](uint32_t dir, uint32_t pos, uint32_t spot)
    {
        LightData lights;
        for (uint32_t i = 0; i < dir; ++i)
            AddDirectional(lights, glm::vec3(0, -1, 0));
        for (uint32_t i = 0; i < pos; ++i)
            AddPositional(lights, glm::vec3(static_cast<float>(i + 1), 0, 0));
        for (uint32_t i = 0; i < spot; ++i)
            AddSpot(lights, glm::vec3(0, static_cast<float>(i + 1), 0), glm::vec3(0, -1, 0));
        return lights;
    };
    Camera camera; // at the origin: view space = world space
    camera.SetPerspectiveProjection(60.0f, 1.0f, 0.1f, 100.0f);

    struct Case
    {
        const char* what;
        Shader* shader;
        // Wraps render calls whose parameters differ from class to class, so one loop can drive
        // them all. The lambdas capture by reference, so the shaders and the camera must outlive
        // the table.
        std::function<void(const LightData&)> render;
        uint32_t dir, pos, spot;          // in the LightData
        uint32_t expDir, expPos, expSpot; // uploaded
    };
    std::shared_ptr<RenderTexture> noCube;
    // The first case stays within the limits and must pass its counts through unchanged. The
    // others exceed at least one: 8 positional lights are cut to 6 for blinnphong and to 3 for the
    // reduced program.
    const Case cases[] = {
        {"blinnphong, 3 positional", blinn.get(),
         [&](const LightData& l) { blinn->RenderWithCamera(camera, l, m_none); }, 1, 3, 1, 1, 3, 1},
        {"blinnphong, 8 positional", blinn.get(),
         [&](const LightData& l) { blinn->RenderWithCamera(camera, l, m_none); }, 1, 8, 2, 1, 6, 1},
        {"blinnphong ex", reduced.get(), [&](const LightData& l) { reduced->RenderWithCamera(camera, l, m_none); }, 1,
         8, 8, 0, 3, 3},
        {"glass", glass.get(), [&](const LightData& l) { glass->RenderWithCamera(camera, nullptr, l, m_none, 1.0f); },
         3, 5, 3, 2, 4, 2},
        {"cube map blinn", cube.get(),
         [&](const LightData& l) { cube->RenderWithCamera(glm::vec3(0), camera, l, m_none, glm::vec4(1)); }, 3, 5, 3, 1,
         5, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // glUniform calls act on the current program, so the shader has to be bound before its
        // markers are written.
        c.shader->Bind();
        // Mark every array element so that untouched ones can be told apart.
        const GLuint p = c.shader->m_programHandle;
        // Uniforms keep their values between draws, and blinn is used by two cases, so the markers
        // are written again for each one. glUniform ignores location -1, so running to 8 does no
        // harm in programs with shorter arrays.
        for (int i = 0; i < 8; ++i)
        {
            glUniform3f(glGetUniformLocation(p, ("posLightPosition[" + std::to_string(i) + "]").c_str()), -7, -7, -7);
            glUniform3f(glGetUniformLocation(p, ("dirLightDirection[" + std::to_string(i) + "]").c_str()), -7, -7, -7);
        }
        LogCapture log;
        c.render(lightsWith(c.dir, c.pos, c.spot));
        EXPECT_EQ(UniformUint(p, "numDirLights"), c.expDir);
        EXPECT_EQ(UniformUint(p, "numPosLights"), c.expPos);
        EXPECT_EQ(UniformUint(p, "numSpotLights"), c.expSpot);
        // Checks order as well as number: if later lights had displaced earlier ones, some element
        // would not hold x = i + 1.
        for (uint32_t i = 0; i < c.expPos; ++i)
            EXPECT_TRUE(Near(UniformVec3(p, "posLightPosition[" + std::to_string(i) + "]"),
                             glm::vec3(static_cast<float>(i + 1), 0, 0)));
        const std::string firstUnused = "posLightPosition[" + std::to_string(c.expPos) + "]";
        // With 3 lights uploaded, element 3 must still hold the marker. The check is skipped when
        // the array has no such active element, and index 8 was never marked.
        if (c.expPos < 8 && glGetUniformLocation(p, firstUnused.c_str()) != -1)
        {
            EXPECT_TRUE(Near(UniformVec3(p, firstUnused), glm::vec3(-7)));
        }
        // Applies to the reduced program, where even element 0 must keep its marker.
        if (c.expDir == 0)
        {
            EXPECT_TRUE(Near(UniformVec3(p, "dirLightDirection[0]"), glm::vec3(-7)));
        }
        c.shader->Unbind();
    }
}

// Fills the shadow slots directly, without adding a spotlight, and checks the flags, the texel
// size and the texture left on each unit after the render.
TEST_F(LitUniformTest, ShadowSlotsBindTheirMapsWhenEnabledWithTheirOwnTexelSizeAndAPlaceholderWhenOff)
{
    auto blinn = LoadProgram<BlinnPhongShader>("blinnphong.vert", "blinnphong.frag");
    ASSERT_TRUE(blinn);
    const GLuint p = blinn->m_programHandle;
    // The first three are the markers for units 1 to 3; the last plays the shadow map. None gets
    // any storage, as only the bindings are compared.
    GLuint textures[4];
    glGenTextures(4, textures);
    // Markers on units 1 and 3: a draw that only uses spot slot 0 (unit 2) replaces them with the
    // comparing placeholder, so the program never reads what an earlier draw left there.
    for (int unit = 1; unit <= 3; ++unit)
    {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, textures[unit - 1]);
    }
    LightData lights;
    lights.m_spotLightShadow0.m_enabled = 1;
    lights.m_spotLightShadow0.m_depthTexture = textures[3];
    // Width and height differ so that swapped components would show.
    lights.m_spotLightShadow0.m_texelSize = glm::vec2(1.0f / 512.0f, 1.0f / 256.0f);
    lights.m_spotLightShadow1.m_enabled = 2; // anything but 1 binds the placeholder
    lights.m_spotLightShadow1.m_depthTexture = textures[3];

    Camera camera;
    blinn->Bind();
    blinn->RenderWithCamera(camera, lights, m_none);

    EXPECT_EQ(UniformInt(p, "dirLightShadowEnabled"), 0);
    EXPECT_EQ(UniformInt(p, "spotLightShadow0Enabled"), 1);
    // The flag is uploaded as it is stored, not reduced to 0 or 1.
    EXPECT_EQ(UniformInt(p, "spotLightShadow1Enabled"), 2);
    EXPECT_EQ(UniformInt(p, "spotLightShadow0Sampler"), 2);
    const glm::vec2 texel = UniformVec2(p, "pixelSize1");
    EXPECT_FLOAT_EQ(texel.x, 1.0f / 512.0f);
    EXPECT_FLOAT_EQ(texel.y, 1.0f / 256.0f);
    const GLuint placeholder = PlaceholderTextures::Get(PlaceholderTextures::Kind::Shadow);
    // Indexed by texture unit; entry 0 is padding, as unit 0 is not checked. Unit 1 belongs to the
    // directional shadow, units 2 and 3 to spot slots 0 and 1.
    const GLuint expected[4] = {0, placeholder, textures[3], placeholder};
    for (int unit = 1; unit <= 3; ++unit)
    {
        // GL_TEXTURE_BINDING_2D reports the binding of the active unit, so the unit has to be
        // selected before each query.
        glActiveTexture(GL_TEXTURE0 + unit);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), expected[unit]) << "unit " << unit;
    }
    blinn->Unbind();
    // Back to unit 0, the GL default, so that later code which binds without choosing a unit does
    // not inherit unit 3.
    glActiveTexture(GL_TEXTURE0);
    glDeleteTextures(4, textures);
}

// Slots must follow the order in which the lights were added, not which SetSpotlightShadow call
// named them. Both passes therefore expect the same uniforms, with the first light's map in slot
// 0. A real quad is drawn because the expected shadow matrices include the object's transform.
TEST_F(LitUniformTest, EachSpotlightGetsTheShadowSlotOfItsOwnLight)
{
    const std::string dir = MakeTempDir("shading_spot_slots");
    auto model = Model::Load(shadingtest::WriteQuadObj(dir), glm::mat4(1.0f), MOLF_triangulate);
    ASSERT_TRUE(model);
    shadingtest::PlacedModel quad(model);
    quad.SetMaterial(glm::vec3(1), nullptr);

    // Two spotlights with maps of their own size and planes of their own.
    Spotlight first(1.0f, 0.0f, 0.0f, 0.0f, 0.9f, 0.02f);
    Spotlight second(1.0f, 0.0f, 0.0f, 0.0f, 0.9f, 0.02f);
    first.SetPosition(glm::vec3(-2, 0, 5));
    second.SetPosition(glm::vec3(2, 0, 5));
    // The differing map sizes give each slot its own texel size, 1/64 against 1/32, so an exchange
    // of the two cannot go unnoticed.
    ShadowCamera* firstCamera = first.CreateShadowCamera(64, 64);
    ShadowCamera* secondCamera = second.CreateShadowCamera(32, 32);
    ASSERT_TRUE(firstCamera->GetRenderTexture() && secondCamera->GetRenderTexture());
    firstCamera->m_zNear = 5.0f;
    firstCamera->m_zFar = 12.0f;
    // The planes were set as plain fields, so the projection is rebuilt explicitly to match them.
    firstCamera->UpdateProjection();

    auto blinn = LoadProgram<BlinnPhongShader>("blinnphong.vert", "blinnphong.frag");
    ASSERT_TRUE(blinn);
    const GLuint p = blinn->m_programHandle;
    Camera camera;
    camera.SetPerspectiveProjection(60.0f, 1.0f, 0.1f, 100.0f);
    camera.SetPosition(glm::vec3(0, 0, 3));
    const glm::mat4 model0 = quad.Object().GetTransform();

    for (bool swapped : {false, true})
    {
        SCOPED_TRACE(swapped ? "slots set in the other order" : "slots in the order of the lights");
        LightData lights;
        lights.AddSpotlight(&first);
        lights.AddSpotlight(&second);
        if (swapped)
        {
            // The slot numbers are crossed on purpose: second was added second, so its data must
            // still end up in slot 1.
            lights.SetSpotlightShadow0(&second);
            lights.SetSpotlightShadow1(&first);
        }
        else
        {
            lights.SetSpotlightShadow0(&first);
            lights.SetSpotlightShadow1(&second);
        }
        shadingtest::ColorTarget target(8);
        target.Begin();
        blinn->Bind();
        blinn->RenderWithCamera(camera, lights, quad.Meshes());
        target.End();

        // The program shades spotlight entry 0 with its slot 0 uniforms, entry 1 with slot 1.
        EXPECT_EQ(UniformInt(p, "spotLightShadow0Enabled"), 1);
        EXPECT_EQ(UniformInt(p, "spotLightShadow1Enabled"), 1);
        // Exact comparison works here because 1/64 and 1/32 are powers of two and have no rounding
        // error as floats.
        EXPECT_EQ(UniformVec2(p, "pixelSize1"), glm::vec2(1.0f / 64.0f));
        EXPECT_EQ(UniformVec2(p, "pixelSize2"), glm::vec2(1.0f / 32.0f));
        EXPECT_EQ(UniformVec2(p, "spotLightShadow0NearFar"), glm::vec2(5.0f, 12.0f));
        // The second camera's planes are never set in this test, so 3 and 100 are the values it
        // was created with.
        EXPECT_EQ(UniformVec2(p, "spotLightShadow1NearFar"), glm::vec2(3.0f, 100.0f));
        ShadowCamera* cameras[2] = {firstCamera, secondCamera};
        for (int slot = 0; slot < 2; ++slot)
        {
            // Takes the unit from the sampler uniform, so this checks the map the program would
            // really sample for the slot.
            glActiveTexture(GL_TEXTURE0 + UniformInt(p, "spotLightShadow" + std::to_string(slot) + "Sampler"));
            GLint bound = 0;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
            EXPECT_EQ(static_cast<GLuint>(bound), cameras[slot]->GetDepthTexture()) << "slot " << slot;
            glm::mat4 matrix(0.0f);
            glGetUniformfv(p, glGetUniformLocation(p, ("spotLightTextureModelMatrix" + std::to_string(slot)).c_str()),
                           &matrix[0][0]);
            // Takes a vertex from model space to world space and then into the shadow map's
            // texture space, so the model transform has to be on the right.
            const glm::mat4 expected = cameras[slot]->GetTextureMatrix() * model0;
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r)
                    EXPECT_NEAR(matrix[c][r], expected[c][r], 1e-5f) << "slot " << slot;
        }
        glActiveTexture(GL_TEXTURE0);
        blinn->Unbind();
    }
}

// Bias and ambient colour come from the mesh's material, so a mesh has to be drawn for them to be
// uploaded.
TEST_F(LitUniformTest, MaterialShadowBiasReachesTheBlinnPhongPrograms)
{
    const std::string dir = MakeTempDir("shading_uniforms");
    auto model = Model::Load(shadingtest::WriteQuadObj(dir), glm::mat4(1.0f), MOLF_triangulate);
    ASSERT_TRUE(model);
    shadingtest::PlacedModel quad(model);
    quad.SetMaterial(glm::vec3(1), nullptr);
    quad.Mesh().m_material->m_shadowBias = 0.1f;
    quad.Mesh().m_material->m_ambientColor = glm::vec3(0.5f, 1.0f, 0.25f);

    auto blinn = LoadProgram<BlinnPhongShader>("blinnphong.vert", "blinnphong.frag");
    ASSERT_TRUE(blinn);
    LightData lights;
    lights.m_ambientLightColor = glm::vec3(0.2f, 0.4f, 0.8f);
    Camera camera;
    camera.SetPerspectiveProjection(60.0f, 1.0f, 0.1f, 100.0f);
    camera.SetPosition(glm::vec3(0, 0, 3));
    shadingtest::ColorTarget target(8);
    target.Begin();
    blinn->Bind();
    blinn->RenderWithCamera(camera, lights, quad.Meshes());
    target.End();
    EXPECT_FLOAT_EQ(UniformFloat(blinn->m_programHandle, "shadowBias"), 0.1f);
    // The uniform holds the light's ambient colour times the material's, component by component:
    // 0.2 * 0.5 = 0.1, 0.4 * 1 = 0.4 and 0.8 * 0.25 = 0.2.
    EXPECT_TRUE(Near(UniformVec3(blinn->m_programHandle, "ambientLightColor"), glm::vec3(0.1f, 0.4f, 0.2f)));
    blinn->Unbind();
}

} // namespace
} // namespace tav
