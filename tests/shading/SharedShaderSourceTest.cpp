// The GLSL that several programs share, written once: which programs join which shared source,
// that no program looks its shadows up on its own, the sun's and the spotlights' outside-map rule
// through every program that reads the shadow maps, driver messages that point into the right
// file, and the depth of field built with the cameras' own depth range.
#include "tests/shading/ShadingTestScene.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TestPaths.h"

#include "assets/Shader.h"
#include "assets/ShaderComposition.h"
#include "demo/SceneBase.h"
#include "demo/ShaderCatalogue.h"
#include "engine/LogCapture.h"
#include "shading/DOFandHeatShader.h"

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tav
{
namespace
{

std::string ShaderDir()
{
    return SourceDir() + "/shader/";
}

/// The text without its comments.
std::string WithoutComments(const std::string& text)
{
    return std::regex_replace(std::regex_replace(text, std::regex(R"(/\*[\s\S]*?\*/)"), " "), std::regex("//[^\n]*"),
                              "");
}

/// Every stage file of the catalogue's programs, each once.
std::set<std::string> CatalogueStageFiles()
{
    std::set<std::string> files;
    for (const CatalogueShaderProgram& program : CatalogueShaderPrograms())
    {
        files.insert(program.vertexFile);
        files.insert(program.fragmentFile);
        if (program.geometryFile)
            files.insert(program.geometryFile);
    }
    return files;
}

bool JoinsChunk(const std::string& file, const char* chunk)
{
    const CatalogueStage* stage = FindCatalogueStage(file);
    if (!stage)
        return false;
    for (const char* joined : stage->chunks)
        if (std::strcmp(joined, chunk) == 0)
            return true;
    return false;
}

TEST(SharedShaderSourceTest, NoProgramDoesItsOwnShadowLookup)
{
    // What only the shared sources may define: the lookups, the outside-map rule and the
    // shadow maps' samplers.
    const std::regex ownLookup(
        R"(\b(ShadowPCF|ShadowPCSS|InShadowMap|ShadowFactor|SoftShadowFactor|TapSpread)\s*\([^;{}]*\)\s*\{)"
        R"(|\b\w*OUTSIDE_MAP\s*=|\buniform\s+sampler2D(Shadow)?\s+\w*Shadow\w*Sampler\b)");
    for (const std::string& file : CatalogueStageFiles())
    {
        SCOPED_TRACE(file);
        std::string own;
        ASSERT_TRUE(Shader::ReadSourceFile(ShaderDir() + file, own));
        std::smatch found;
        const std::string code = WithoutComments(own);
        EXPECT_FALSE(std::regex_search(code, found, ownLookup)) << "defines " << found.str();

        // A stage that reads the shadow maps gets them, and their lookup, from the shared sources.
        std::string joined;
        ASSERT_TRUE(ReadCatalogueStage(ShaderDir(), file, joined));
        if (joined.find("dirLightShadowSampler") != std::string::npos)
        {
            EXPECT_TRUE(JoinsChunk(file, "shadowLookup.glsl") || JoinsChunk(file, "particleLighting.glsl"));
        }
    }
}

TEST(SharedShaderSourceTest, EveryChunkIsJoinedSomewhereAndEveryListedChunkExists)
{
    std::set<std::string> used;
    for (const CatalogueStage& stage : CatalogueStages())
    {
        SCOPED_TRACE(stage.file);
        EXPECT_EQ(CatalogueStageFiles().count(stage.file), 1u) << "not a stage of the catalogue";
        // Joined in the catalogue's one order.
        size_t previous = 0;
        for (const char* chunk : stage.chunks)
        {
            const auto& order = CatalogueShaderChunks();
            size_t at = 0;
            while (at < order.size() && std::strcmp(order[at], chunk) != 0)
                ++at;
            ASSERT_LT(at, order.size()) << chunk;
            EXPECT_GE(at + 1, previous + 1) << chunk << " out of order";
            previous = at + 1;
            used.insert(chunk);
        }
    }
    for (const char* chunk : CatalogueShaderChunks())
    {
        EXPECT_EQ(used.count(chunk), 1u) << chunk << " is joined nowhere";
        std::string text;
        EXPECT_TRUE(Shader::ReadSourceFile(DataDir() + "/shader/" + chunk, text)) << chunk << " not in build/data";
    }
}

/// The code lines of a source: without comments, blank lines and indentation.
std::vector<std::string> CodeLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(WithoutComments(text));
    for (std::string line; std::getline(in, line);)
    {
        const size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos)
            lines.push_back(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
    }
    return lines;
}

/// The longest run of lines that stands in both, one after the other.
size_t LongestCommonRun(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    size_t longest = 0;
    std::vector<size_t> previous(b.size() + 1, 0), current(b.size() + 1, 0);
    for (size_t i = 1; i <= a.size(); ++i)
    {
        for (size_t j = 1; j <= b.size(); ++j)
        {
            current[j] = a[i - 1] == b[j - 1] ? previous[j - 1] + 1 : 0;
            longest = std::max(longest, current[j]);
        }
        std::swap(previous, current);
    }
    return longest;
}

TEST(SharedShaderSourceTest, NoTwoSourcesRepeatABlockOfCode)
{
    // A block two programs need is written once, in a shared source; two stage files that differ
    // in their light arrays alone share their whole text that way. Declarations that two
    // different programs both make (a quad's inputs, a stage's varyings) stay well below this.
    constexpr size_t REPEATED_BLOCK = 15;
    const std::set<std::string> stages = CatalogueStageFiles();
    std::vector<std::string> sources(stages.begin(), stages.end());
    for (const char* chunk : CatalogueShaderChunks())
        sources.push_back(chunk);
    std::map<std::string, std::vector<std::string>> code;
    for (const std::string& source : sources)
    {
        std::string text;
        ASSERT_TRUE(Shader::ReadSourceFile(ShaderDir() + source, text)) << source;
        code[source] = CodeLines(text);
    }
    for (size_t a = 0; a < sources.size(); ++a)
        for (size_t b = a + 1; b < sources.size(); ++b)
        {
            EXPECT_LT(LongestCommonRun(code[sources[a]], code[sources[b]]), REPEATED_BLOCK)
                << sources[a] << " and " << sources[b] << " repeat a block of code";
        }
}

class SharedShaderSourceGLTest : public GLTest
{
};

/// The source of the program's stage of that type, as the driver was given it.
std::string StageSourceOf(GLuint program, GLenum type)
{
    GLuint shaders[3] = {};
    GLsizei count = 0;
    glGetAttachedShaders(program, 3, &count, shaders);
    for (GLsizei i = 0; i < count; ++i)
    {
        GLint shaderType = 0;
        glGetShaderiv(shaders[i], GL_SHADER_TYPE, &shaderType);
        if (static_cast<GLenum>(shaderType) != type)
            continue;
        GLint length = 0;
        glGetShaderiv(shaders[i], GL_SHADER_SOURCE_LENGTH, &length);
        std::string source(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetShaderSource(shaders[i], length, nullptr, &source[0]);
        source.resize(std::strlen(source.c_str()));
        return source;
    }
    return std::string();
}

TEST_F(SharedShaderSourceGLTest, DepthOfFieldIsBuiltWithTheCamerasDepthRange)
{
    std::shared_ptr<DOFandHeatShader> dof = LoadCatalogueStages<DOFandHeatShader>(
        "dof and heat", ShaderDir(), "DOFandHEAT.vert", "DOFandHEAT.frag", nullptr);
    ASSERT_TRUE(dof);
    ASSERT_FALSE(dof->BuildFailed());
    const std::string built = StageSourceOf(dof->m_programHandle, GL_FRAGMENT_SHADER);
    std::smatch near;
    std::smatch far;
    ASSERT_TRUE(std::regex_search(built, near, std::regex(R"(#define CAMERA_NEAR_PLANE (\S+))"))) << built;
    ASSERT_TRUE(std::regex_search(built, far, std::regex(R"(#define CAMERA_FAR_PLANE (\S+))"))) << built;
    EXPECT_EQ(std::stof(near[1].str()), SceneBase::CAMERA_NEAR_PLANE);
    EXPECT_EQ(std::stof(far[1].str()), SceneBase::CAMERA_FAR_PLANE);
    // The program's own range is the one it was built with, not a number of its own.
    std::string own;
    ASSERT_TRUE(Shader::ReadSourceFile(ShaderDir() + "DOFandHEAT.frag", own));
    const std::string code = WithoutComments(own);
    EXPECT_NE(code.find("const float NEAR_PLANE = CAMERA_NEAR_PLANE;"), std::string::npos);
    EXPECT_NE(code.find("const float FAR_PLANE = CAMERA_FAR_PLANE;"), std::string::npos);
}

/// A program with no uniforms of its own.
class PlainShader : public Shader
{
public:
    explicit PlainShader(const BuiltProgram& program) : Shader(program) {}
};

TEST_F(SharedShaderSourceGLTest, DriverMessagesNameTheLineOfTheFileItComesFrom)
{
    // A stage whose own line 4 and whose second chunk's line 3 do not compile.
    const std::vector<ShaderComposition::Chunk> chunks = {
        {"first.glsl", 1, "float One() { return 1.0; }\n"},
        {"second.glsl", 2, "// second\nfloat Two()\n{ return undefinedInTheChunk; }\n"}};
    const std::string fragment = ShaderComposition::Join("#version 150\nout vec4 fragColor;\nvoid main()\n"
                                                         "{ fragColor = vec4(undefinedInTheStage); }\n",
                                                         "#define X 1\n", chunks);
    const std::string vertex = "#version 150\nvoid main() { gl_Position = vec4(0.0); }\n";
    LogCapture log;
    std::shared_ptr<PlainShader> shader = Shader::BuildProgram<PlainShader>(
        vertex.c_str(), fragment.c_str(), nullptr, Shader::ProgramFiles{"joined", "", "probe.frag", ""});
    ASSERT_TRUE(shader);
    EXPECT_TRUE(shader->BuildFailed());
    const std::string text = log.Text();
    EXPECT_NE(text.find("2:3("), std::string::npos) << text;
    EXPECT_NE(text.find("0:4("), std::string::npos) << text;
    EXPECT_NE(text.find("(source 1 is first.glsl, source 2 is second.glsl)"), std::string::npos) << text;
}

/// A depth texture of one value everywhere: compared (as the lit programs' comparison samplers
/// read the maps) or raw (as the particles and the soft spot shadows' blocker search read them).
class DepthMap
{
public:
    DepthMap(float depth, bool compared)
    {
        std::vector<float> texels(static_cast<size_t>(SIZE * SIZE), depth);
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SIZE, SIZE, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                     texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, compared ? GL_COMPARE_REF_TO_TEXTURE : GL_NONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    ~DepthMap() { glDeleteTextures(1, &m_texture); }
    DepthMap(const DepthMap&) = delete;
    DepthMap& operator=(const DepthMap&) = delete;
    GLuint Texture() const { return m_texture; }

    static constexpr int SIZE = 64;

private:
    GLuint m_texture = 0;
};

/// Which light a case turns on, where its lookup lands and what the point must get.
struct OutsideCase
{
    const char* what;
    bool sun;        ///< the sun through its slot, else spotlight 0 through slot 1
    glm::vec3 coord; ///< map coordinates of the point (x, y in the map for 0..1, z its depth)
    bool lit;
};

// The sun's map is cleared to its far depth, so a lookup inside it is lit and one that is not
// kept out of the map (beside it or beyond its far plane) reads shade only by the rule. A
// spotlight's map is cleared to its near depth, so a lookup inside it is in shade and one
// outside is lit only by the rule.
const OutsideCase OUTSIDE_CASES[] = {
    {"sun, inside its map", true, {0.5f, 0.5f, 0.5f}, true},
    {"sun, beside its map (x beyond 1)", true, {1.5f, 0.5f, 0.5f}, false},
    {"sun, beside its map (y below 0)", true, {0.5f, -0.5f, 0.5f}, false},
    {"sun, beyond its far plane", true, {0.5f, 0.5f, 1.5f}, false},
    {"spotlight, inside its map", false, {0.5f, 0.5f, 0.5f}, false},
    {"spotlight, beside its map (x below 0)", false, {-0.5f, 0.5f, 0.5f}, true},
    {"spotlight, beside its map (y beyond 1)", false, {0.5f, 1.5f, 0.5f}, true},
    {"spotlight, beyond its far plane", false, {0.5f, 0.5f, 1.5f}, true},
};

/// The joined source of a catalogue stage with its main renamed, so that a probe's main can
/// call what the program itself is made of.
std::string WithoutMain(const std::string& file)
{
    std::string text;
    EXPECT_TRUE(ReadCatalogueStage(ShaderDir(), file, text)) << file;
    const size_t at = text.find("void main()");
    EXPECT_NE(at, std::string::npos) << file;
    if (at != std::string::npos)
        text.replace(at, std::strlen("void main()"), "void ProgramMain()");
    return text;
}

/// A vertex stage that covers the target with one triangle and writes zero to every input the
/// fragment stage declares.
std::string CoveringVertexStage(const std::string& fragment)
{
    std::string outs;
    std::string writes;
    const std::regex input(R"((^|\n)in\s+(\w+)\s+(\w+)\s*;)");
    for (std::sregex_iterator it(fragment.begin(), fragment.end(), input), end; it != end; ++it)
    {
        outs += "out " + (*it)[2].str() + " " + (*it)[3].str() + ";\n";
        writes += "    " + (*it)[3].str() + " = " + (*it)[2].str() + "(0);\n";
    }
    return "#version 150\n" + outs + "out vec4 probeColor;\nvoid main()\n{\n" + writes +
           "    probeColor = vec4(0.0);\n"
           "    gl_Position = vec4(vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0))[gl_VertexID], 0.0, "
           "1.0);\n}\n";
}

/// How a probe reaches the lookup of one kind of program.
enum class Probe
{
    LitSurface, ///< the fragment stage's Lighting, at a point facing the light
    Particle    ///< the vertex stage's ParticleLight, at a world point
};

/// The probe program of a stage: what the program is made of, with a main that asks its
/// lighting what one point gets; null with a failure when it does not build.
std::shared_ptr<PlainShader> BuildProbe(Probe probe, const std::string& file, const std::string& defines)
{
    std::string vertex;
    std::string fragment;
    if (probe == Probe::LitSurface)
    {
        fragment = Shader::InsertDefines(WithoutMain(file), defines) +
                   "uniform vec4 probeShadowCoord;\n"
                   "void main()\n{\n    vec3 diffuse;\n    vec3 specular;\n"
                   "    Lighting(vec3(0.0), vec3(0.0, 0.0, 1.0), vec3(0.0, 0.0, 1.0), probeShadowCoord, "
                   "probeShadowCoord, probeShadowCoord, 0.0005, diffuse, specular);\n"
                   "    fragColor = vec4(diffuse, 1.0);\n}\n";
        vertex = CoveringVertexStage(fragment);
    }
    else
    {
        vertex = Shader::InsertDefines(WithoutMain(file), defines) +
                 "uniform vec3 probeWorld;\nout vec4 probeColor;\n"
                 "void main()\n{\n    probeColor = vec4(ParticleLight(probeWorld, 1), 1.0);\n"
                 "    gl_Position = vec4(vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0))[gl_VertexID], "
                 "0.0, 1.0);\n}\n";
        fragment = "#version 150\nin vec4 probeColor;\nout vec4 fragColor;\nvoid main() { fragColor = probeColor; }\n";
    }
    std::shared_ptr<PlainShader> shader = Shader::BuildProgram<PlainShader>(
        vertex.c_str(), fragment.c_str(), nullptr, Shader::ProgramFiles{"probe of " + file, "", file, ""});
    EXPECT_TRUE(shader && !shader->BuildFailed()) << file;
    return shader && !shader->BuildFailed() ? shader : nullptr;
}

/// The red the probe gets at the case's point (0 shade, 255 the full light).
int ProbeRed(PlainShader& shader, Probe probe, const OutsideCase& c)
{
    const GLuint p = shader.m_programHandle;
    auto at = [p](const char* name) { return glGetUniformLocation(p, name); };
    const DepthMap far(1.0f, true), near(0.0f, true), farRaw(1.0f, false), nearRaw(0.0f, false);
    // Compared maps on units 1 to 3, raw ones on 4 and 5 (the particles read raw depth on 1 to 3).
    const bool compared = probe == Probe::LitSurface;
    const GLuint sunMap = compared ? far.Texture() : farRaw.Texture();
    const GLuint spotMap = compared ? near.Texture() : nearRaw.Texture();
    const std::pair<const char*, std::pair<GLint, GLuint>> samplers[] = {
        {"dirLightShadowSampler", {1, sunMap}},
        {"spotLightShadow0Sampler", {2, spotMap}},
        {"spotLightShadow1Sampler", {3, spotMap}},
        {"spotLightShadow0DepthSampler", {4, nearRaw.Texture()}},
        {"spotLightShadow1DepthSampler", {5, nearRaw.Texture()}},
    };
    glUseProgram(p);
    for (const auto& sampler : samplers)
    {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(sampler.second.first));
        glBindTexture(GL_TEXTURE_2D, sampler.second.second);
        glUniform1i(at(sampler.first), sampler.second.first);
    }
    glActiveTexture(GL_TEXTURE0);
    const glm::vec3 white(1.0f);
    const glm::vec2 texel(1.0f / DepthMap::SIZE);
    glUniform1ui(at("numDirLights"), c.sun ? 1u : 0u);
    glUniform1ui(at("numPosLights"), 0u);
    glUniform1ui(at("numSpotLights"), c.sun ? 0u : 1u);
    glUniform1i(at("dirLightShadowEnabled"), 1);
    glUniform1i(at("spotLightShadow0Enabled"), 1);
    glUniform1i(at("spotLightShadow1Enabled"), 0);
    for (const char* name : {"pixelSize", "pixelSize1", "pixelSize2"})
        glUniform2fv(at(name), 1, glm::value_ptr(texel));
    for (const char* name : {"spotLightShadow0NearFar", "spotLightShadow1NearFar"})
        glUniform2f(at(name), 0.5f, 50.0f);
    glUniform3f(at("dirLightDirection[0]"), 0.0f, 0.0f, -1.0f);
    glUniform3fv(at("dirLightDiffuseColor[0]"), 1, glm::value_ptr(white));
    glUniform3fv(at("spotLightDiffuseColor[0]"), 1, glm::value_ptr(white));
    glUniform3f(at("spotLightDirection[0]"), 0.0f, 0.0f, -1.0f);
    glUniform1f(at("spotLightCosCutoff[0]"), 0.5f);
    glUniform1f(at("spotLightCosCutoffWidth[0]"), 0.1f);
    glUniform4f(at("matDiffuseColor"), 1.0f, 1.0f, 1.0f, 1.0f);
    if (probe == Probe::LitSurface)
    {
        // The point is the origin, lit from straight ahead; its shadow coordinates are the case's.
        glUniform3f(at("spotLightPosition[0]"), 0.0f, 0.0f, 1.0f);
        glUniform4f(at("probeShadowCoord"), c.coord.x, c.coord.y, c.coord.z, 1.0f);
    }
    else
    {
        // World and map coordinates are the same: the slots' texture matrices are the identity.
        const glm::mat4 identity(1.0f);
        for (const char* name :
             {"dirLightTextureModelMatrix", "spotLightTextureModelMatrix0", "spotLightTextureModelMatrix1"})
            glUniformMatrix4fv(at(name), 1, GL_FALSE, glm::value_ptr(identity));
        glUniform3f(at("spotLightPosition[0]"), c.coord.x, c.coord.y, c.coord.z + 1.0f);
        glUniform3fv(at("probeWorld"), 1, glm::value_ptr(c.coord));
    }
    shadingtest::ColorTarget target(4);
    target.Begin();
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vertexArray);
    target.End();
    glUseProgram(0);
    for (int unit = 1; unit <= 5; ++unit)
    {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    return target.Pixel(2, 2).r;
}

// Every program that reads the shadow maps, through what it is built from: its generic form and
// a light variant of it (which fixes the counts and the slots in use when it is compiled).
TEST_F(SharedShaderSourceGLTest, SunOutsideItsMapIsInShadeAndSpotlightOutsideItsMapIsLitInEveryProgram)
{
    // The stage of each program that reads the maps, with how it is probed.
    struct Reader
    {
        std::string program;
        std::string file;
        Probe probe;
    };
    std::vector<Reader> readers;
    for (const CatalogueShaderProgram& program : CatalogueShaderPrograms())
        for (const char* file : {program.vertexFile, program.fragmentFile})
        {
            std::string text;
            ASSERT_TRUE(ReadCatalogueStage(ShaderDir(), file, text)) << file;
            if (text.find("dirLightShadowSampler") == std::string::npos)
                continue;
            const bool fragmentStage = file == program.fragmentFile;
            readers.push_back({program.name, file, fragmentStage ? Probe::LitSurface : Probe::Particle});
        }
    std::set<std::string> names;
    for (const Reader& reader : readers)
        names.insert(reader.program);
    const std::set<std::string> expected = {
        "blinnphong",        "blinnphong animation",    "blinnphong nm",    "blinnphong nm animation",
        "blinnphong ex",     "blinnphong animation ex", "blinnphong nm ex", "blinnphong nm animation ex",
        "cube map blinn",    "glasBlinnPhong",          "dust particles",   "smoke particles",
        "dust particles ex", "smoke particles ex"};
    EXPECT_EQ(names, expected) << "the programs that read the shadow maps";

    for (const Reader& reader : readers)
        for (bool variant : {false, true})
        {
            SCOPED_TRACE(reader.program + " (" + reader.file + (variant ? ", light variant)" : ", generic)"));
            std::map<bool, std::shared_ptr<PlainShader>> probes; // by the sun case
            for (bool sun : {true, false})
            {
                const std::string defines =
                    !variant ? std::string()
                             : std::string("#define NUM_DIR_LIGHTS ") + (sun ? "1" : "0") +
                                   "\n#define NUM_POS_LIGHTS 0\n#define NUM_SPOT_LIGHTS " + (sun ? "0" : "1") +
                                   "\n#define DIR_SHADOW_ENABLED 1\n#define SPOT_SHADOW0_ENABLED 1\n"
                                   "#define SPOT_SHADOW1_ENABLED 0\n";
                probes[sun] = BuildProbe(reader.probe, reader.file, defines);
                ASSERT_TRUE(probes[sun]);
            }
            for (const OutsideCase& c : OUTSIDE_CASES)
            {
                const int red = ProbeRed(*probes[c.sun], reader.probe, c);
                if (c.lit)
                    EXPECT_GT(red, 240) << c.what;
                else
                    EXPECT_LT(red, 15) << c.what;
            }
        }
}

} // namespace
} // namespace tav
