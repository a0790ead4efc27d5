// The sampler table: each declared sampler is pointed at its unit once, when the program is made;
// before a draw every declared unit holds the texture the draw gives or the placeholder of the
// sampler's kind, whatever the unit held; a clashing declaration is refused. And the classes:
// a sampler a draw gives nothing reads the placeholder of its kind (raw depth the depth one).
#include "tests/shading/PassTestSupport.h"

#include "assets/Shader.h"
#include "engine/LogCapture.h"
#include "shading/BloodSplatterShader.h"
#include "shading/BlurH.h"
#include "shading/DOFandHeatShader.h"
#include "shading/DebugTextureShader.h"
#include "shading/GodRayShader.h"
#include "shading/HeatDistortionShader.h"
#include "shading/PlaceholderTextures.h"
#include "shading/SamplerTable.h"
#include "shading/ScreenPlaneShader.h"
#include "tests/support/GLTestContext.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tav
{
namespace
{

using Kind = SamplerTable::Kind;

const char* const VERTEX = R"(#version 150
void main()
{
    gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0);
}
)";

const char* const FRAGMENT = R"(#version 150
uniform sampler2D colour;
uniform samplerCube environment;
uniform sampler2D depth;
uniform sampler2DShadow shadow;
out vec4 fragColor;
void main()
{
    fragColor = texture(colour, vec2(0.5)) + texture(environment, vec3(1.0)) + texture(depth, vec2(0.5))
              + vec4(texture(shadow, vec3(0.5)));
}
)";

/// One sampler of each kind, declared as a shading class declares them.
struct Row
{
    const char* name;
    GLint unit;
    Kind kind;
};
const Row ROWS[] = {
    {"colour", 3, Kind::Color2D},
    {"environment", 1, Kind::ColorCube},
    {"depth", 0, Kind::Depth},
    {"shadow", 2, Kind::Shadow},
};

class FourKindsShader : public Shader
{
public:
    explicit FourKindsShader(const BuiltProgram& program) : Shader(program)
    {
        Bind();
        FourKindsShader::LoadUniformLocations();
        Unbind();
    }
    void LoadUniformLocations() override
    {
        for (const Row& row : ROWS)
            m_slots.push_back(m_samplers.Declare(row.name, row.unit, row.kind, LookUp()));
    }
    const SamplerTable* GetSamplerTable() const override { return &m_samplers; }
    using Shader::OptionalLookUp;

    SamplerTable m_samplers;
    std::vector<SamplerTable::Slot> m_slots;
};

GLuint BoundAt(GLint unit, GLenum target)
{
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    GLint bound = 0;
    glGetIntegerv(target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_BINDING_CUBE_MAP : GL_TEXTURE_BINDING_2D, &bound);
    GLint sampler = 0;
    glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
    glActiveTexture(static_cast<GLenum>(active));
    // A sampler object left on the unit would read the texture otherwise: it counts as wrong.
    return sampler == 0 ? static_cast<GLuint>(bound) : 0u;
}

/// Leaves other textures and a sampler object on the first units, as an earlier pass might.
class DirtyUnits
{
public:
    DirtyUnits()
    {
        glGenTextures(1, &m_texture2D);
        glBindTexture(GL_TEXTURE_2D, m_texture2D);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenTextures(1, &m_cube);
        glBindTexture(GL_TEXTURE_CUBE_MAP, m_cube);
        glGenSamplers(1, &m_sampler);
        for (GLuint unit = 0; unit < 8; ++unit)
        {
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, m_texture2D);
            glBindTexture(GL_TEXTURE_CUBE_MAP, m_cube);
            glBindSampler(unit, m_sampler);
        }
        glActiveTexture(GL_TEXTURE0);
    }
    ~DirtyUnits()
    {
        for (GLuint unit = 0; unit < 8; ++unit)
        {
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, 0);
            glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
            glBindSampler(unit, 0);
        }
        glActiveTexture(GL_TEXTURE0);
        glDeleteTextures(1, &m_texture2D);
        glDeleteTextures(1, &m_cube);
        glDeleteSamplers(1, &m_sampler);
    }
    DirtyUnits(const DirtyUnits&) = delete;
    DirtyUnits& operator=(const DirtyUnits&) = delete;

    GLuint Texture2D() const { return m_texture2D; }

private:
    GLuint m_texture2D = 0;
    GLuint m_cube = 0;
    GLuint m_sampler = 0;
};

/// Every declared sampler's unit holds the placeholder of its kind, but for the slot given.
void ExpectPlaceholders(const SamplerTable& table, int givenIndex = -1, GLuint given = 0)
{
    const std::vector<SamplerTable::Sampler>& samplers = table.GetSamplers();
    for (size_t i = 0; i < samplers.size(); ++i)
    {
        const SamplerTable::Sampler& sampler = samplers[i];
        const GLuint expected =
            static_cast<int>(i) == givenIndex ? given : PlaceholderTextures::Get(sampler.kind);
        EXPECT_EQ(BoundAt(sampler.unit, SamplerTable::TargetOf(sampler.kind)), expected)
            << sampler.name << " on unit " << sampler.unit;
    }
}

class SamplerTableTest : public GLTest
{
};

TEST_F(SamplerTableTest, EachSamplerIsPointedAtItsUnitWhenTheProgramIsMade)
{
    auto shader = Shader::BuildProgram<FourKindsShader>(VERTEX, FRAGMENT);
    ASSERT_TRUE(shader);
    auto units = Shader::ActiveSamplerUnits(shader->m_programHandle);
    std::sort(units.begin(), units.end());
    std::vector<std::pair<std::string, GLint>> expected;
    for (const Row& row : ROWS)
        expected.emplace_back(row.name, row.unit);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(units, expected);
}

TEST_F(SamplerTableTest, EveryUnitGetsTheGivenTextureOrThePlaceholderOfItsKind)
{
    auto shader = Shader::BuildProgram<FourKindsShader>(VERTEX, FRAGMENT);
    ASSERT_TRUE(shader);
    const DirtyUnits dirty;
    shader->Bind();
    // Nothing given: each unit its kind's placeholder, the raw depth sampler the depth one.
    shader->m_samplers.BindForDraw();
    ExpectPlaceholders(shader->m_samplers);
    // The colour sampler given a texture, the others still their placeholders.
    const DirtyUnits again;
    shader->m_samplers.BindForDraw({{shader->m_slots[0], dirty.Texture2D()}});
    ExpectPlaceholders(shader->m_samplers, 0, dirty.Texture2D());
    // Within the draw one unit is bound again; 0 gives the placeholder back.
    shader->m_samplers.Bind(shader->m_slots[2], dirty.Texture2D());
    EXPECT_EQ(BoundAt(0, GL_TEXTURE_2D), dirty.Texture2D());
    shader->m_samplers.Bind(shader->m_slots[2], 0);
    EXPECT_EQ(BoundAt(0, GL_TEXTURE_2D), PlaceholderTextures::Get(Kind::Depth));
    shader->Unbind();
}

TEST_F(SamplerTableTest, AClashingDeclarationIsRefusedAndTheSameOneAnswersItsSlot)
{
    auto shader = Shader::BuildProgram<FourKindsShader>(VERTEX, FRAGMENT);
    ASSERT_TRUE(shader);
    shader->Bind();
    SamplerTable& table = shader->m_samplers;
    {
        LogCapture log;
        // The same declaration again: the slot it has, no message.
        EXPECT_EQ(table.Declare("colour", 3, Kind::Color2D, shader->OptionalLookUp()).index,
                  shader->m_slots[0].index);
        EXPECT_TRUE(log.Lines().empty()) << log.Text();
    }
    struct Clash
    {
        const char* name;
        GLint unit;
        Kind kind;
        const char* line;
    };
    const Clash clashes[] = {
        {"other", 1, Kind::Color2D,
         "ERROR:   Sampler 'other' on texture unit 1 clashes with sampler 'environment' on unit 1; it is not bound"},
        {"colour", 5, Kind::Color2D,
         "ERROR:   Sampler 'colour' on texture unit 5 clashes with sampler 'colour' on unit 3; it is not bound"},
        {"depth", 0, Kind::Color2D,
         "ERROR:   Sampler 'depth' on texture unit 0 clashes with sampler 'depth' on unit 0; it is not bound"},
    };
    for (const Clash& clash : clashes)
    {
        LogCapture log;
        const SamplerTable::Slot slot = table.Declare(clash.name, clash.unit, clash.kind, shader->OptionalLookUp());
        EXPECT_EQ(slot.index, -1) << clash.name;
        EXPECT_EQ(log.Lines(), std::vector<std::string>{clash.line});
        EXPECT_EQ(table.UnitOf(slot), -1);
    }
    EXPECT_EQ(table.GetSamplers().size(), 4u);
    shader->Unbind();
    // The uniforms still point where they were declared.
    for (const auto& [name, unit] : Shader::ActiveSamplerUnits(shader->m_programHandle))
    {
        for (const Row& row : ROWS)
        {
            if (name == row.name)
            {
                EXPECT_EQ(unit, row.unit) << name;
            }
        }
    }
}

/// A class drawn with nothing given for any sampler: each declared unit holds the placeholder of
/// its kind after the draw, and a sampler that reads raw depth the depth placeholder.
struct ClassCase
{
    const char* name;
    std::function<std::shared_ptr<Shader>()> build;
    std::function<void(Shader&)> draw;
    const char* rawDepth = nullptr; ///< the sampler that reads the scene's depth, if any
};

std::vector<ClassCase> ClassCases()
{
    const glm::mat4 identity(1.0f);
    return {
        {"dof and heat", [] { return passtest::BuildProgram<DOFandHeatShader>("DOFandHEAT.vert", "DOFandHEAT.frag"); },
         [](Shader& s) {
             static_cast<DOFandHeatShader&>(s).RenderTextures(0, 0, 8, 8, 0.5f, 20.0f, 1.0f, 0, 1.0f, 1.0f, 0);
         },
         "texSampler1"},
        {"heat distortion",
         [] { return passtest::BuildProgram<HeatDistortionShader>("heatDistortion.vert", "heatDistortion.frag"); },
         [](Shader& s) { static_cast<HeatDistortionShader&>(s).Render(0, 0, 1.0f, 1.0f, 0, glm::vec4(1), 1.0f); }},
        {"blur h", [] { return passtest::BuildProgram<BlurH>("Blur.vert", "BlurH.frag"); },
         [](Shader& s) { static_cast<BlurH&>(s).Render(0, 0, glm::vec2(0.125f)); }},
        {"screen plane", [] { return passtest::BuildProgram<ScreenPlaneShader>("screenPlane.vert", "screenPlane.frag"); },
         [identity](Shader& s) { static_cast<ScreenPlaneShader&>(s).Render(identity, 0, glm::vec4(1)); }},
        {"blood splatter",
         [] { return passtest::BuildProgram<BloodSplatterShader>("BloodSplatter.vert", "BloodSplatter.frag"); },
         [identity](Shader& s) { static_cast<BloodSplatterShader&>(s).Render(0, identity); }},
        {"god ray", [] { return passtest::BuildProgram<GodRayShader>("godray.vert", "godray.frag"); },
         [identity](Shader& s) { static_cast<GodRayShader&>(s).Render(identity, identity, 0, glm::vec3(0)); }},
        {"debug texture",
         [] { return passtest::BuildProgram<DebugTextureShader>("DebugTexture.vert", "DebugTexture.frag"); },
         [identity](Shader& s) { static_cast<DebugTextureShader&>(s).Render(identity, 0, 5, 0); }},
    };
}

TEST_F(SamplerTableTest, ASamplerTheDrawGivesNothingReadsThePlaceholderOfItsKind)
{
    for (const ClassCase& row : ClassCases())
    {
        SCOPED_TRACE(row.name);
        std::shared_ptr<Shader> shader = row.build();
        ASSERT_TRUE(shader);
        ASSERT_NE(shader->GetSamplerTable(), nullptr);
        const DirtyUnits dirty;
        passtest::FloatTarget target(8, 8);
        target.Begin();
        shader->Bind();
        row.draw(*shader);
        shader->Unbind();
        target.End();
        ExpectPlaceholders(*shader->GetSamplerTable());
        if (row.rawDepth)
        {
            GLint unit = -1;
            for (const auto& [name, pointed] : Shader::ActiveSamplerUnits(shader->m_programHandle))
                if (name == row.rawDepth)
                    unit = pointed;
            ASSERT_GE(unit, 0) << row.rawDepth;
            EXPECT_EQ(BoundAt(unit, GL_TEXTURE_2D), PlaceholderTextures::Get(Kind::Depth)) << row.rawDepth;
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

} // namespace
} // namespace tav
