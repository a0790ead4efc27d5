// Light variants of the lit programs: one per combination of light counts and shadow slots, built
// once and reused, drawing the same pixels as the generic program; a variant that does not build
// leaves the generic program drawing.
#include "tests/shading/ShadingTestScene.h"
#include "tests/support/GLTestContext.h"

#include "assets/Model.h"
#include "assets/RenderTexture.h"
#include "assets/Texture.h"
#include "engine/LogCapture.h"
#include "scene/Camera.h"
#include "scene/DirectionalLight.h"
#include "scene/GameModel.h"
#include "scene/LightData.h"
#include "scene/PositionalLight.h"
#include "scene/ShadowCamera.h"
#include "scene/Spotlight.h"
#include "shading/BlinnPhongNormalMapShader.h"
#include "shading/BlinnPhongShader.h"
#include "shading/GlasBlinnPhongShader.h"
#include "shading/LightVariant.h"
#include "tests/support/TestPaths.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>

namespace tav
{
namespace
{

using shadingtest::LoadProgram;

// Tests variant selection twice over: as text, by comparing the define lines that a LightData and
// a program's limits yield, and as pixels, by running the same draw closure with the variants off
// and on and comparing the images read back. The fixture holds the quad, texture and camera that
// the drawing tests share, while each test loads its own programs. Shoot sets the variant switch,
// draws into a fresh target and turns the switch on again. Variant counts are read from a program
// after its draws, so the expected numbers depend on which light combinations it has drawn by
// then.
class LightVariantTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it has
        // to be checked here before files are written and a model is loaded.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_dir = MakeTempDir("light_variants");
        m_quad = Model::Load(shadingtest::WriteQuadObj(m_dir), glm::mat4(1.0f), MOLF_triangulate);
        ASSERT_TRUE(m_quad);
        m_white = shadingtest::SolidTexture(m_dir, "white.bmp", 255, 255, 255);
        // At 60 degrees and three units away, the view reaches about 1.73 units up and down from
        // the centre at z = 0.
        m_camera.SetPerspectiveProjection(60.0f, 1.0f, 0.1f, 100.0f);
        m_camera.SetPosition(glm::vec3(0, 0, 3));
    }

    void TearDown() override
    {
        // The switch belongs to the Shader class and outlives the fixture, so it is turned on for
        // whichever test runs next in this process.
        Shader::SetVariantsEnabled(true);
        GLTest::TearDown();
    }

    /// Every pixel of one draw, with the light variants on or off.
    std::vector<glm::u8vec4> Shoot(bool variants, const std::function<void()>& draw)
    {
        Shader::SetVariantsEnabled(variants);
        shadingtest::ColorTarget target(48);
        // The background differs from black in each colour channel, so a draw that covers nothing
        // cannot pass for one that shades the quad black.
        target.Begin(glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
        draw();
        target.End();
        // Draws made outside Shoot run with the variants on.
        Shader::SetVariantsEnabled(true);
        std::vector<glm::u8vec4> pixels;
        // Row by row, so the same index in two shots of equal size is the same pixel.
        for (int y = 0; y < target.Size(); ++y)
            for (int x = 0; x < target.Size(); ++x)
                pixels.push_back(target.Pixel(x, y));
        return pixels;
    }

    /// Largest channel difference between two shots.
    static int MaxDifference(const std::vector<glm::u8vec4>& a, const std::vector<glm::u8vec4>& b)
    {
        // Shots of different size count as the largest difference a byte can show, 255; the loops
        // then compare only the part both have and cannot raise it. Two empty shots give 0.
        int worst = a.size() == b.size() ? 0 : 255;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(int(a[i][c]) - int(b[i][c])));
        return worst;
    }

    std::string m_dir;
    std::shared_ptr<Model> m_quad;
    std::shared_ptr<Texture> m_white;
    Camera m_camera;
};

TEST_F(LightVariantTest, DefinesFollowTheUploadedCountsAndTheShadowSlotsInUse)
{
    LightLimits limits(2, 8, 8);
    // Each count is the smaller of the uploaded number and this limit: 2 directional lights
    // against 1 give 1, 5 positional against 3 give 3, and 1 spotlight against 2 stays 1.
    limits.SetLightLimits(1, 3, 2);
    LightData lights;
    lights.m_numDirLights = 2;
    lights.m_numPosLights = 5;
    lights.m_numSpotLights = 1;
    lights.m_dirLightShadow.m_enabled = 1;
    lights.m_spotLightShadow0.m_enabled = 2; // only exactly 1 shades
    lights.m_spotLightShadow1.m_enabled = 1; // read by spotlight entry 1, which is not drawn

    const LightVariant variant = LightVariant::For(lights, limits);
    // The text is compared whole, so the order of the lines matters, and a slot not in use must be
    // written as 0 rather than left out. GetVariant takes this same text to find a program.
    EXPECT_EQ(variant.Defines(), "#define NUM_DIR_LIGHTS 1\n#define NUM_POS_LIGHTS 3\n#define NUM_SPOT_LIGHTS 1\n"
                                 "#define DIR_SHADOW_ENABLED 1\n#define SPOT_SHADOW0_ENABLED 0\n"
                                 "#define SPOT_SHADOW1_ENABLED 0\n");
    // A sun that lights what lies outside its map, or lights in full, is the same variant: those
    // are the slot's uniforms, so the driver compiles nothing more for them.
    lights.m_dirLightShadow.m_litBeyond = true;
    EXPECT_EQ(LightVariant::For(lights, limits).Defines(), variant.Defines());
    lights.m_dirLightShadow.m_shades = false;
    EXPECT_EQ(LightVariant::For(lights, limits).Defines(), variant.Defines());
    // m_enabled is still 1 from above, so it is the count alone that must clear the shadow flag.
    lights.m_numDirLights = 0;
    EXPECT_FALSE(LightVariant::For(lights, limits).dirShadow) << "the slot of a light not drawn is left out";
}

TEST_F(LightVariantTest, DefinesGoRightAfterTheVersionLine)
{
    // GLSL lets only comments and white space stand before #version, so defines put at the very
    // top would break the stage.
    EXPECT_EQ(Shader::InsertDefines("#version 150 core\nvoid main() {}\n", "#define A 1\n"),
              "#version 150 core\n#define A 1\nvoid main() {}\n");
    // Without the directive the defines go first. The comment here contains the word version,
    // which must not be taken for the directive.
    EXPECT_EQ(Shader::InsertDefines("// no version\nvoid main() {}\n", "#define A 1\n"),
              "#define A 1\n// no version\nvoid main() {}\n");
}

TEST_F(LightVariantTest, EachCombinationIsBuiltOnceAndReused)
{
    auto shader = LoadProgram<BlinnPhongShader>("blinnphong.vert", "blinnphong.frag");
    ASSERT_TRUE(shader);
    shadingtest::PlacedModel quad(m_quad);
    quad.SetMaterial(glm::vec3(0.8f), m_white);
    // The two lights differ only in where they stand; the combination depends on how many are
    // added, not on their values.
    PositionalLight near(1.0f, 0.5f, 0.1f, 0.0f);
    PositionalLight far(1.0f, 0.5f, 0.1f, 0.0f);
    near.SetPosition(glm::vec3(0, 0, 1));
    far.SetPosition(glm::vec3(0, 0, 4));
    LightData one;
    one.AddPositionalLight(&near);
    LightData two;
    two.AddPositionalLight(&near);
    two.AddPositionalLight(&far);

    LogCapture log;
    const struct
    {
        const LightData* lights;
        // Going back to a combination already drawn must not raise the count, so the expected run
        // is 1, 1, 2, 2, 2.
        size_t variants;
    } steps[] = {{&one, 1}, {&one, 1}, {&two, 2}, {&one, 2}, {&two, 2}};
    for (const auto& step : steps)
    {
        Shoot(true,
              [&]
              {
                  shader->Bind();
                  shader->RenderWithCamera(m_camera, *step.lights, quad.Meshes());
                  shader->Unbind();
              });
        EXPECT_EQ(shader->GetVariantCount(), step.variants);
    }
    // Asks with the text of the one-light draws above, so the program should be there already; the
    // second request must return the same pointer.
    Shader* first = shader->GetVariant(LightVariant::For(one, *shader).Defines());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(shader->GetVariant(LightVariant::For(one, *shader).Defines()), first);
    // A variant is a GL program of its own beside the generic one, not the generic one relinked.
    EXPECT_NE(first->m_programHandle, shader->m_programHandle);
    EXPECT_NE(dynamic_cast<BlinnPhongShader*>(first), nullptr) << "a variant is of its program's class";
    EXPECT_EQ(log.Count(LOG_WARNING) + log.Count(LOG_ERROR), 0u)
        << "a variant's lookups of names it dropped stay silent: " << log.Text();
}

TEST_F(LightVariantTest, VariantDrawsWhatTheGenericProgramDraws)
{
    auto plain = LoadProgram<BlinnPhongShader>("blinnphong.vert", "blinnphong.frag");
    auto reduced = LoadProgram<BlinnPhongShader>("blinnphongEx.vert", "blinnphongEx.frag");
    auto mapped = LoadProgram<BlinnPhongNormalMapShader>("blinnphong_normalmap.vert", "blinnphong_normalmap.frag");
    auto glass = LoadProgram<GlasBlinnPhongShader>("GlasBlinnPhong.vert", "GlasBlinnPhong.frag");
    ASSERT_TRUE(plain && reduced && mapped && glass);
    // This program draws no directional light and at most three of each other kind, so the last
    // case below, with a sun and five points, also tests counts cut by the limits.
    reduced->SetLightLimits(0, 3, 3);
    // Wide enough that no case below is cut: the most it gets is one sun, five points and two
    // spotlights.
    plain->SetLightLimits(2, 8, 8);

    shadingtest::PlacedModel receiver(m_quad), occluder(m_quad);
    receiver.SetMaterial(glm::vec3(0.9f), m_white);
    receiver.Object().SetRotation(glm::rotate(glm::mat4(1.0f), glm::radians(25.0f), glm::vec3(1, 0, 0)));
    occluder.SetMaterial(glm::vec3(1.0f), m_white);
    // Stands between the receiver and the sun and spotlights. It is drawn only into the shadow
    // maps, so the shots show its shadow but never the quad itself.
    occluder.Object().SetPosition(glm::vec3(0.4f, 0.0f, 1.0f));
    occluder.Object().SetScale(0.4f);

    DirectionalLight sun(0.8f, 0.0f, glm::vec3(0.2f, -0.3f, -1));
    sun.SetPosition(glm::vec3(0, 0, 20));
    // The cone is given as a cosine: about 0.866 for 30 degrees here and 0.940 for 20 degrees
    // below.
    Spotlight spotA(1.0f, 0.05f, 0.0f, 0.0f, std::cos(glm::radians(30.0f)), 0.05f);
    Spotlight spotB(0.7f, 0.02f, 0.0f, 0.0f, std::cos(glm::radians(20.0f)), 0.0f);
    spotA.SetPosition(glm::vec3(0.5f, 0, 8));
    spotA.LookAt(glm::vec3(0, 0, 0));
    spotB.SetPosition(glm::vec3(-1, 0.5f, 6));
    spotB.LookAt(glm::vec3(0, 0, 0));
    ShadowCamera* cameras[3] = {sun.CreateShadowCamera(256, 256), spotA.CreateShadowCamera(128, 128),
                                spotB.CreateShadowCamera(128, 128)};
    // Fills each light's map with the occluder's depth before any shot reads it.
    for (ShadowCamera* camera : cameras)
    {
        ASSERT_TRUE(camera && camera->GetRenderTexture());
        RenderTexture* map = camera->GetRenderTexture();
        map->Bind();
        // The maps differ in size, 256 square for the sun and 128 for the spotlights, so the
        // viewport is set for each.
        glViewport(0, 0, map->GetWidth(), map->GetHeight());
        glClear(GL_DEPTH_BUFFER_BIT);
        plain->Bind();
        // Only depth is wanted here, so an empty LightData is enough.
        plain->Render(camera->GetProjectionMatrix(), camera->GetViewMatrix(), LightData(), occluder.Meshes());
        plain->Unbind();
        map->Unbind();
    }
    PositionalLight points[5] = {PositionalLight(1.0f, 0.5f, 0.2f, 0.05f), PositionalLight(0.5f, 0.2f, 0.1f, 0.0f),
                                 PositionalLight(0.8f, 1.0f, 0.0f, 0.3f), PositionalLight(0.3f, 0.0f, 0.0f, 0.0f),
                                 PositionalLight(0.6f, 0.3f, 0.4f, 0.1f)};
    // The points lie one radian apart on a circle of radius 2, with z rising from 1.0 to 2.2,
    // which keeps them in front of z = 0 and short of the camera at 3.
    for (int i = 0; i < 5; ++i)
        points[i].SetPosition(glm::vec3(std::cos(float(i)) * 2.0f, std::sin(float(i)) * 2.0f, 1.0f + 0.3f * float(i)));

    struct Case
    {
        const char* what;
        std::function<void(LightData&)> fill;
    };
    const Case cases[] = {
        {"no lights", [](LightData&) {}},
        {"shadowed sun and three points",
         [&](LightData& l)
         {
             l.AddDirectionalLight(&sun);
             l.SetDirectionalLightShadow(&sun);
             for (int i = 0; i < 3; ++i)
                 l.AddPositionalLight(&points[i]);
         }},
        {"two shadowed spots and a point",
         [&](LightData& l)
         {
             l.AddSpotlight(&spotA);
             l.AddSpotlight(&spotB);
             // Slot 0 belongs to the first spotlight added and slot 1 to the second, so these
             // calls follow the order of the two adds.
             l.SetSpotlightShadow0(&spotA);
             l.SetSpotlightShadow1(&spotB);
             l.AddPositionalLight(&points[0]);
         }},
        {"shadowed sun lighting what lies outside its map, the receiver outside it",
         [&](LightData& l)
         {
             l.AddDirectionalLight(&sun);
             l.SetDirectionalLightShadow(&sun);
             // Multiplied on the left, the shift acts on the result of the light's own matrix:
             // with w at 1, a coordinate of 0.5 becomes 2.5, off the map. It has to follow
             // SetDirectionalLightShadow, which fills the slot.
             l.m_dirLightShadow.m_textureMatrix =
                 glm::translate(glm::mat4(1.0f), glm::vec3(2.0f, 0.0f, 0.0f)) * l.m_dirLightShadow.m_textureMatrix;
             l.m_dirLightShadow.m_litBeyond = true;
             l.AddPositionalLight(&points[1]);
         }},
        {"everything, second spot unshadowed",
         [&](LightData& l)
         {
             l.AddDirectionalLight(&sun);
             l.SetDirectionalLightShadow(&sun);
             l.AddSpotlight(&spotB);
             l.AddSpotlight(&spotA);
             l.SetSpotlightShadow0(&spotA);
             for (PositionalLight& point : points)
                 l.AddPositionalLight(&point);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starts afresh for each case, so no light or shadow slot carries over from the one
        // before.
        LightData lights;
        // Some ambient light keeps the case without lights from having nothing to shade with.
        lights.m_ambientLightColor = glm::vec3(0.1f);
        c.fill(lights);
        // The closures hold lights by reference and run only within this pass of the loop, while
        // it is alive.
        const std::function<void()> draws[] = {
            [&]
            {
                plain->Bind();
                plain->RenderWithCamera(m_camera, lights, receiver.Meshes());
                plain->Unbind();
            },
            [&]
            {
                reduced->Bind();
                reduced->RenderWithCamera(m_camera, lights, receiver.Meshes());
                reduced->Unbind();
            },
            [&]
            {
                mapped->Bind();
                mapped->Render(m_camera, lights, receiver.Meshes());
                mapped->Unbind();
            },
            [&]
            {
                glass->Bind();
                glass->RenderWithCamera(m_camera, nullptr, lights, receiver.Meshes(), 2.0f);
                glass->Unbind();
            },
        };
        // In the same order as draws, since one index serves both.
        const char* names[] = {"blinnphong", "blinnphong ex", "blinnphong nm", "glass"};
        for (int i = 0; i < 4; ++i)
        {
            SCOPED_TRACE(names[i]);
            const auto generic = Shoot(false, draws[i]);
            const auto variant = Shoot(true, draws[i]);
            // No tolerance: a variant may not differ by even one step of 255 in any channel.
            EXPECT_EQ(MaxDifference(generic, variant), 0);
        }
    }
    // One for each case, as all five differ in counts or shadow slots. The shadow map draws add
    // none, since their empty LightData is the same combination as the case with no lights.
    EXPECT_EQ(plain->GetVariantCount(), 5u);
}

TEST_F(LightVariantTest, VariantThatDoesNotBuildLeavesTheGenericProgramDrawing)
{
    // A fragment stage whose variant branch does not compile: the generic program is sound.
    std::string fragment;
    ASSERT_TRUE(ReadCatalogueStage(SourceDir() + "/shader/", "blinnphong.frag", fragment));
    // Only variants define NUM_DIR_LIGHTS, so the generic build skips the broken line. A variant's
    // own defines also go right after the version line, which puts them above this #ifdef and
    // makes it take effect.
    fragment = Shader::InsertDefines(fragment, "#ifdef NUM_DIR_LIGHTS\nthis does not compile;\n#endif\n");
    std::string vertex;
    ASSERT_TRUE(ReadCatalogueStage(SourceDir() + "/shader/", "blinnphong.vert", vertex));
    auto shader = Shader::BuildProgram<BlinnPhongShader>(vertex.c_str(), fragment.c_str());
    ASSERT_TRUE(shader);
    // Built from the untouched stages, to show what the generic program should draw.
    auto reference = LoadProgram<BlinnPhongShader>("blinnphong.vert", "blinnphong.frag");
    ASSERT_TRUE(reference);

    shadingtest::PlacedModel quad(m_quad);
    quad.SetMaterial(glm::vec3(0.8f), m_white);
    PositionalLight light(1.0f, 0.5f, 0.1f, 0.0f);
    light.SetPosition(glm::vec3(0, 0, 1));
    LightData lights;
    lights.AddPositionalLight(&light);

    // Capture starts once both programs are built, so the lines counted below come from the draws.
    LogCapture log;
    auto draw = [&](BlinnPhongShader& program)
    {
        program.Bind();
        program.RenderWithCamera(m_camera, lights, quad.Meshes());
        program.Unbind();
    };
    // The first shot meets the failed build; the second must draw the same from the failure
    // already on record.
    const auto fallback = Shoot(true, [&] { draw(*shader); });
    const auto again = Shoot(true, [&] { draw(*shader); });
    EXPECT_EQ(MaxDifference(fallback, Shoot(false, [&] { draw(*reference); })), 0);
    EXPECT_EQ(MaxDifference(fallback, again), 0);
    EXPECT_TRUE(log.Contains("could not be built; drawing with the generic program")) << log.Text();
    // Counts lines rather than looking for one, because a second attempt would log the same
    // message again.
    size_t failures = 0;
    for (const std::string& line : log.Lines())
        failures += line.find("could not be built") != std::string::npos ? 1 : 0;
    EXPECT_EQ(failures, 1u) << "the failure is kept, not retried each draw";
    // The failed combination still takes an entry, so the count is 1 although no variant was
    // built.
    EXPECT_EQ(shader->GetVariantCount(), 1u);
}

} // namespace
} // namespace tav
