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
        R"(|\bOUTSIDE_MAP\s*=|\buniform\s+sampler2D(Shadow)?\s+\w*Shadow\w*Sampler\b)");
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
    explicit PlainShader(GLuint handle) : Shader(handle) {}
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

} // namespace
} // namespace tav
