/*
 * Builds real GL programs from strings, from files written to temporary directories and from the
 * shipped shader files, and checks what the build reports and what it leaves in the context. A
 * LogCapture is opened before the step under test and its lines are compared with the expected
 * ones; link status, attached stages, labels and pixels are read back from GL. Small Shader
 * subclasses do their uniform lookups in their constructors, so building one runs the lookups as
 * well. The GL error flag and the catalogue are shared state: a test that leaves either filled
 * would disturb the next one.
 */
#include "assets/Shader.h"
#include "assets/ResourceManager.h"
#include "assets/VertexAttributes.h"
#include "engine/LogCapture.h"
#include "shading/SamplerTable.h"
#include "shading/ScreenPlaneShader.h"
#include "tests/assets/TestImages.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TestPaths.h"

#include <GL/glew.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

namespace tav
{
namespace
{

/// The smallest concrete shader: what every class of the shading code does in its constructor.
class PlainShader : public Shader
{
public:
    // Looks up nothing itself, so with this class the captured lines come from the build or the
    // base constructor.
    explicit PlainShader(const BuiltProgram& program) : Shader(program) {}
};

/// A class with two samplers of different types, pointed at their own units once.
class TwoSamplerShader : public Shader
{
public:
    explicit TwoSamplerShader(const BuiltProgram& program) : Shader(program)
    {
        // glUniform calls act on the current program, so it has to be bound while the samplers are
        // given their units.
        Bind();
        // Has to be called here: while the base constructor runs, the object is still a plain
        // Shader and a virtual call would not reach this override. m_samplers, too, exists only
        // once the base constructor is done.
        TwoSamplerShader::LoadUniformLocations();
        Unbind();
    }
    void LoadUniformLocations() override
    {
        // Samplers start out on unit 0, and two of different types on one unit make a draw fail
        // with GL_INVALID_OPERATION, so each takes a unit of its own.
        m_samplers.Declare("colorTexture", 0, SamplerTable::Kind::Color2D, LookUp());
        m_samplers.Declare("environment", 1, SamplerTable::Kind::ColorCube, LookUp());
        // A sampler array is declared element by element, under the names GL gives the elements.
        m_samplers.Declare("shadowMaps[0]", 2, SamplerTable::Kind::Depth, LookUp());
        m_samplers.Declare("shadowMaps[1]", 3, SamplerTable::Kind::Depth, LookUp());
    }
    SamplerTable m_samplers;
};

/// Looks up one uniform its program has and one it lacks, as the shading classes do when made.
class LookUpShader : public Shader
{
public:
    explicit LookUpShader(const BuiltProgram& program) : Shader(program)
    {
        Bind();
        LookUpShader::LoadUniformLocations();
        Unbind();
    }
    void LoadUniformLocations() override
    {
        m_tint = GetUniformLocation("tint");
        m_missing = GetUniformLocation("noSuchUniform");
        // A second lookup of the name is answered alike and not logged again.
        m_missingAgain = GetUniformLocation("noSuchUniform");
    }
    // Each member starts with a value the tests do not accept: m_tint must end at 0 or more, the
    // other two at -1. A lookup that was never made would therefore show.
    GLint m_tint = -1;
    GLint m_missing = 0;
    GLint m_missingAgain = 0;
};

// Serves programs of two and of three stages: texCoord is read by kFragmentSource directly, or by
// kGeometrySource on the way to kGeometryFragmentSource. Both inputs must bear fixed attribute
// names, or the build would log a warning and upset the tests that expect a silent log.
const char* const kVertexSource = R"(#version 150
in vec3 vertexPosition;
in vec2 vertexTexCoord;
out vec2 texCoord;
void main()
{
    texCoord = vertexTexCoord;
    gl_Position = vec4(vertexPosition, 1.0);
}
)";

const char* const kFragmentSource = R"(#version 150
in vec2 texCoord;
out vec4 fragColor;
void main()
{
    fragColor = vec4(texCoord, 0.0, 1.0);
}
)";

// The '+' with nothing after it is a syntax error, so the fragment stage fails while the vertex
// stage paired with it compiles.
const char* const kBrokenFragmentSource = R"(#version 150
out vec4 fragColor;
void main()
{
    fragColor = vec4(1.0) +;
}
)";

// Receives texCoord as an array, one element per corner of the triangle, and hands it on under
// another name, since a stage cannot declare one global name twice. The fragment stage behind it
// therefore has to read geomTexCoord.
const char* const kGeometrySource = R"(#version 150
layout(triangles) in;
layout(triangle_strip, max_vertices = 3) out;
in vec2 texCoord[];
out vec2 geomTexCoord;
void main()
{
    for (int i = 0; i < 3; ++i)
    {
        geomTexCoord = texCoord[i];
        gl_Position = gl_in[i].gl_Position;
        EmitVertex();
    }
    EndPrimitive();
}
)";

const char* const kGeometryFragmentSource = R"(#version 150
in vec2 geomTexCoord;
out vec4 fragColor;
void main()
{
    fragColor = vec4(geomTexCoord, 0.0, 1.0);
}
)";

// Asks for at most 8 names, more than the stages a program here has. count is what GL really
// wrote; it stays 0 when the query fails, which gives an empty vector.
std::vector<GLuint> AttachedShaders(GLuint program)
{
    GLuint names[8] = {};
    GLsizei count = 0;
    glGetAttachedShaders(program, 8, &count, names);
    return std::vector<GLuint>(names, names + count);
}

// A multiset compares without regard to the order GL lists the stages in, yet still shows a type
// attached twice.
std::multiset<GLint> StageTypes(GLuint program)
{
    std::multiset<GLint> types;
    for (GLuint shader : AttachedShaders(program))
    {
        GLint type = 0;
        glGetShaderiv(shader, GL_SHADER_TYPE, &type);
        types.insert(type);
    }
    return types;
}

// Gives 0 for a program that did not link, and also when the query itself fails, as status then
// keeps its first value.
GLint LinkStatus(GLuint program)
{
    GLint status = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    return status;
}

// Binary mode keeps the bytes as they are, line ends included. A file that cannot be opened gives
// an empty string and no error, so a caller has to check the text for what it needs.
std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A text shorter than the prefix is compared whole and found different, so "ab" does not start
// with "abc" and nothing is read past its end.
bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

class ShaderTest : public GLTest
{
protected:
    void TearDown() override
    {
        // The catalogue outlives the test, so a shader left in it could be found by the next one.
        // It is cleared before the base class tears down, because deleting a program needs its GL
        // context.
        ResourceManager::GetInstance().ClearShaders();
        GLTest::TearDown();
    }
};

TEST_F(ShaderTest, BrokenFragmentSourceLogsOneErrorAndIsStillStored)
{
    LogCapture log;
    std::shared_ptr<PlainShader> shader = Shader::BuildProgram<PlainShader>(kVertexSource, kBrokenFragmentSource);
    // A build that fails still gives an object with a program handle; BuildFailed() and the link
    // status tell it from a good one.
    ASSERT_TRUE(shader);
    ASSERT_NE(shader->m_programHandle, 0u);
    EXPECT_TRUE(shader->BuildFailed());
    // What the construction of the unlinked program raised is read off there, not left for
    // the next error check.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(glIsProgram(shader->m_programHandle));
    EXPECT_EQ(LinkStatus(shader->m_programHandle), 0);

    // One line: the stage that failed with the driver's log (on that line), and no link line.
    ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
    const std::string& line = log.Lines()[0];
    EXPECT_TRUE(StartsWith(line, "ERROR:   Shader program could not be built and draws nothing: the fragment stage "
                                 "does not compile: "))
        << line;
    // A driver's log may run over several lines. It has to be flattened, so that one failure stays
    // one log line.
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_NE(line.find("so it does not link"), std::string::npos) << line;

    // The catalogue stores it all the same and finds it again.
    ResourceManager::GetInstance().AddShader("broken", shader);
    EXPECT_EQ(ResourceManager::GetInstance().GetShader("broken"), shader);
}

TEST_F(ShaderTest, AProgramThatFailedNamesItsFilesOnceAndDrawsNothingSilently)
{
    // The catalogue's screen-plane program with a syntax error in its fragment file.
    const std::string dir = MakeTempDir("shader_broken");
    const std::string vs = dir + "/screenPlane.vert", fs = dir + "/screenPlane.frag";
    ASSERT_TRUE(WriteTextFile(vs, ReadTextFile(DataDir() + "/shader/screenPlane.vert")));
    std::string fragment = ReadTextFile(DataDir() + "/shader/screenPlane.frag");
    // If the shader file came to write its main differently, find() would return npos and
    // replace() would throw; this stops the test with a plain failure first.
    ASSERT_NE(fragment.find("void main()"), std::string::npos);
    // 11 is the length of "void main()"; the text put in its place lacks the closing parenthesis.
    fragment.replace(fragment.find("void main()"), 11, "void main(");
    ASSERT_TRUE(WriteTextFile(fs, fragment));

    LogCapture log;
    std::shared_ptr<ScreenPlaneShader> shader =
        Shader::LoadNamedFromFiles<ScreenPlaneShader>("screen plane", vs, fs, nullptr);
    ASSERT_TRUE(shader);
    EXPECT_TRUE(shader->BuildFailed());
    ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
    // The closing "0:" is where the driver's own message begins, so this much of the text relies
    // on how the driver writes positions.
    EXPECT_TRUE(StartsWith(log.Lines()[0], "ERROR:   Shader program 'screen plane' (" + vs + ", " + fs +
                                               ") could not be built and draws nothing: " + fs +
                                               " does not compile: 0:"))
        << log.Lines()[0];
    log.Clear();

    // Drawing with it, frame after frame, changes no pixel, raises no GL error and logs nothing.
    GLuint white = 0;
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    const unsigned char texel[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glViewport(0, 0, 4, 4);
    glDisable(GL_DEPTH_TEST);
    // Black under a white texture and a white colour: a quad drawn over the pixel read below would
    // show.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // More than one frame, so that an error or a log line that comes with each draw, or only after
    // the first, is noticed.
    for (int frame = 0; frame < 3; ++frame)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        shader->Bind();
        shader->Render(glm::mat4(1.0f), white, glm::vec4(1.0f));
        shader->Unbind();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "frame " << frame;
    }
    // A program that failed gives no variant, and no second error is logged for the request, as
    // the build has already reported it.
    EXPECT_EQ(shader->GetVariant("#define ANYTHING\n"), nullptr);
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
    // 9 is neither the black of the clear nor the white of a draw, so a read that wrote nothing
    // would fail the checks. Alpha is left out because the clear and the draw both give it full
    // value.
    unsigned char pixel[4] = {9, 9, 9, 9};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);

    // The sound program draws the same quad in white: the test would see a draw.
    std::shared_ptr<ScreenPlaneShader> sound = Shader::LoadNamedFromFiles<ScreenPlaneShader>(
        "screen plane", DataDir() + "/shader/screenPlane.vert", DataDir() + "/shader/screenPlane.frag", nullptr);
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->BuildFailed());
    // Wipes the target again, so the white read below can come only from this one draw.
    glClear(GL_COLOR_BUFFER_BIT);
    sound->Bind();
    sound->Render(glm::mat4(1.0f), white, glm::vec4(1.0f));
    sound->Unbind();
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    glDeleteTextures(1, &white);
}

TEST_F(ShaderTest, AnArraySizeNoContextAllowsIsNotCompiledAndNamedOnce)
{
    // A damaged bone count: compiling it would take the machine's memory or hang the driver.
    const std::string dir = MakeTempDir("shader_oversized");
    const std::string vs = dir + "/bones.vert", fs = dir + "/bones.frag";
    ASSERT_TRUE(WriteTextFile(vs, "#version 150 core\n"
                                  "in vec3 vertexPosition;\n"
                                  "const int MAX_BONES = 2147483647;\n"
                                  "uniform mat4 boneMatrices[MAX_BONES];\n"
                                  "void main() { gl_Position = boneMatrices[0] * vec4(vertexPosition, 1.0); }\n"));
    ASSERT_TRUE(WriteTextFile(fs, kFragmentSource));

    // The limit in the message comes from the context and differs between drivers, so it is asked
    // for and not written down. An element takes at least one component, so an array of more
    // elements than that could never fit.
    GLint components = 0;
    glGetIntegerv(GL_MAX_VERTEX_UNIFORM_COMPONENTS, &components);
    LogCapture log;
    std::shared_ptr<PlainShader> shader = Shader::LoadNamedFromFiles<PlainShader>("bones", vs, fs, nullptr);
    ASSERT_TRUE(shader);
    EXPECT_TRUE(shader->BuildFailed());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
    // A source the size check refuses "is not compiled", while one the driver rejects "does not
    // compile"; the wording tells which of the two stopped it.
    EXPECT_EQ(log.Lines()[0], "ERROR:   Shader program 'bones' (" + vs + ", " + fs +
                                  ") could not be built and draws nothing: " + vs +
                                  " is not compiled: line 4: an array of 2147483647 elements, more than the " +
                                  std::to_string(components) + " this context allows; so it does not link");
}

TEST_F(ShaderTest, LoopsNestedPastTheLimitAreNotCompiledAndNamedOnce)
{
    // The blur's outer loop line copied 1,000 times: each copy nests the next, and a driver that
    // unrolls them never finishes the compile.
    const std::string dir = MakeTempDir("shader_nested");
    const std::string vs = DataDir() + "/shader/Blur.vert", fs = dir + "/BlurV.frag";
    // The vertical blur whole, as one source: its shared blur and its own main.
    const std::string blur = "#version 150\n" + ReadTextFile(DataDir() + "/shader/depthAwareBlur.glsl") +
                             "void main()\n{\n    fragColor = DepthAwareBlur(ivec2(0, 1));\n}\n";
    const std::string loop = "    for (int i = 1; i < 5; ++i)\n";
    // The loop line must match the shared file to the letter, indentation included. If it changes
    // there, the test stops at the next line and not with a puzzling line number further down.
    const size_t at = blur.find(loop);
    ASSERT_NE(at, std::string::npos);
    std::string repeated;
    for (int i = 0; i < 1000; ++i)
        repeated += loop;
    ASSERT_TRUE(WriteTextFile(fs, blur.substr(0, at) + repeated + blur.substr(at + loop.size())));
    // Inside the blur's braces the first copy nests 2 deep, so the 32nd copy after it passes the limit.
    const long loopLine = 1 + static_cast<long>(std::count(blur.begin(), blur.begin() + at, '\n'));

    LogCapture log;
    std::shared_ptr<PlainShader> shader = Shader::LoadNamedFromFiles<PlainShader>("blurV", vs, fs, nullptr);
    ASSERT_TRUE(shader);
    EXPECT_TRUE(shader->BuildFailed());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
    // Copy k stands on line loopLine + k - 1 and nests k + 1 deep. Copy 32 is the one that reaches
    // 33, hence loopLine + 31.
    EXPECT_EQ(log.Lines()[0], "ERROR:   Shader program 'blurV' (" + vs + ", " + fs +
                                  ") could not be built and draws nothing: " + fs + " is not compiled: line " +
                                  std::to_string(loopLine + 31) +
                                  ": blocks and loops nest 33 deep, more than the 32 a stage may have; so it does "
                                  "not link");
    // The driver never saw the source: the fragment stage has none.
    size_t fragmentStages = 0;
    for (GLuint stage : AttachedShaders(shader->m_programHandle))
    {
        // GL answers 0 for a shader without source and counts the terminating null for one that
        // has it. Starting at -1 makes sure that the 0 came from the query.
        GLint type = 0, sourceLength = -1;
        glGetShaderiv(stage, GL_SHADER_TYPE, &type);
        glGetShaderiv(stage, GL_SHADER_SOURCE_LENGTH, &sourceLength);
        if (type != GL_FRAGMENT_SHADER)
            continue;
        ++fragmentStages;
        EXPECT_EQ(sourceLength, 0);
    }
    // Without this the loop could meet no fragment stage, compare nothing and still pass.
    EXPECT_EQ(fragmentStages, 1u);
}

TEST_F(ShaderTest, AVariantThatFailsNamesItsProgramAndFilesWithTheDefines)
{
    // The generic program builds; only the variant's branch does not compile.
    const std::string dir = MakeTempDir("shader_variant");
    const std::string vs = dir + "/plain.vert", fs = dir + "/plain.frag";
    // The block has to go in below the #version line, which must stay first, so it cannot simply
    // be put in front. Until BROKEN is defined the #ifdef hides the bad line, and the generic
    // program compiles.
    const std::string fragment =
        Shader::InsertDefines(kFragmentSource, "#ifdef BROKEN\nthis does not compile;\n#endif\n");
    ASSERT_TRUE(WriteTextFile(vs, kVertexSource));
    ASSERT_TRUE(WriteTextFile(fs, fragment));

    struct Case
    {
        const char* what;
        // A function and not a finished shader, so that each program is built inside the loop,
        // under the trace of its own case.
        std::function<std::shared_ptr<PlainShader>()> build;
        std::function<std::string(const PlainShader&)> start; ///< how the ERROR line starts
    };
    // The lambdas hold vs, fs and fragment by reference, which works because they are called while
    // those are still in scope.
    const Case cases[] = {
        {"a program of the catalogue",
         [&] { return Shader::LoadNamedFromFiles<PlainShader>("plain", vs, fs, nullptr); },
         [&](const PlainShader&)
         {
             // The line end after BROKEN shows as a space inside the brackets, which keeps the
             // message on one line.
             return "ERROR:   Variant [#define BROKEN ] of shader program 'plain' (" + vs + ", " + fs +
                    ") could not be built; drawing with the generic program: " + fs + " does not compile: 0:";
         }},
        {"a program built from sources",
         [&] { return Shader::BuildProgram<PlainShader>(kVertexSource, fragment.c_str()); },
         [&](const PlainShader& generic)
         {
             // Without a name or files the program is told by its handle. GL hands that out during
             // the build, so the expected text can be made only afterwards, which is why start
             // takes the shader.
             return "ERROR:   Variant [#define BROKEN ] of shader-program[" + std::to_string(generic.m_programHandle) +
                    "] could not be built; drawing with the generic program: the fragment stage does not compile: "
                    "0:";
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::shared_ptr<PlainShader> shader = c.build();
        ASSERT_TRUE(shader);
        ASSERT_FALSE(shader->BuildFailed());
        // Opened after the generic program is built, so it holds just what the requests for the
        // variant log.
        LogCapture log;
        EXPECT_EQ(shader->GetVariant("#define BROKEN\n"), nullptr);
        // The same defines again: the answer is null once more, but there is one line in all,
        // since a variant that failed is not reported twice.
        EXPECT_EQ(shader->GetVariant("#define BROKEN\n"), nullptr);
        ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
        EXPECT_TRUE(StartsWith(log.Lines()[0], c.start(*shader))) << log.Lines()[0];
        EXPECT_NE(log.Lines()[0].find("so it does not link"), std::string::npos) << log.Lines()[0];
    }
}

TEST_F(ShaderTest, GoodProgramBindsTheFixedAttributeLocationsAndFragColorSilently)
{
    // Declares the sixteen inputs so that every binding shows in the linked program.
    std::string vertex = "#version 150\n";
    for (GLuint i = 0; i < VERTEX_ATTRIB_COUNT; ++i)
        vertex += std::string("in vec4 ") + VERTEX_ATTRIB_NAMES[i] + ";\n";
    vertex += "void main()\n{\n    gl_Position = vertexPosition";
    // Every input is added into gl_Position, because the linker may drop an input that affects
    // nothing, and glGetAttribLocation would then answer -1. The sum starts at 1, as entry 0,
    // vertexPosition, is already written.
    for (GLuint i = 1; i < VERTEX_ATTRIB_COUNT; ++i)
        vertex += std::string(" + ") + VERTEX_ATTRIB_NAMES[i];
    vertex += ";\n}\n";
    const char* fragment = "#version 150\nout vec4 fragColor;\nvoid main() { fragColor = vec4(1.0); }\n";

    LogCapture log;
    std::shared_ptr<PlainShader> shader = Shader::BuildProgram<PlainShader>(vertex.c_str(), fragment);
    ASSERT_TRUE(shader);
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
    EXPECT_EQ(LinkStatus(shader->m_programHandle), GL_TRUE);
    // Left alone, a linker may number the inputs as it likes. Entry i on location i shows that the
    // locations were bound before the link, the only time a binding takes effect.
    for (GLuint i = 0; i < VERTEX_ATTRIB_COUNT; ++i)
        EXPECT_EQ(glGetAttribLocation(shader->m_programHandle, VERTEX_ATTRIB_NAMES[i]), static_cast<GLint>(i))
            << VERTEX_ATTRIB_NAMES[i];
    EXPECT_EQ(glGetFragDataLocation(shader->m_programHandle, "fragColor"), 0);
    EXPECT_EQ(StageTypes(shader->m_programHandle), (std::multiset<GLint>{GL_VERTEX_SHADER, GL_FRAGMENT_SHADER}));
}

TEST_F(ShaderTest, AUniformTheProgramLacksIsLoggedAsAWarningAndAnsweredMinusOne)
{
    const char* fragment = "#version 150\nuniform vec4 tint;\nout vec4 fragColor;\n"
                           "void main() { fragColor = tint; }\n";
    // Opened before the build, since the lookups run in the constructor of LookUpShader.
    LogCapture log;
    std::shared_ptr<LookUpShader> shader = Shader::BuildProgram<LookUpShader>(kVertexSource, fragment);
    ASSERT_TRUE(shader);
    EXPECT_EQ(LinkStatus(shader->m_programHandle), GL_TRUE);
    EXPECT_GE(shader->m_tint, 0);
    EXPECT_EQ(shader->m_missing, -1);
    // The name is looked up twice and the whole list is compared, so a second warning would fail
    // here.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"WARNING: Uniform 'noSuchUniform' not found in shader-program[" +
                                                     std::to_string(shader->m_programHandle) + "]"}));
}

TEST_F(ShaderTest, AUniformAProgramOfTheCatalogueLacksIsNamedWithTheProgramAndItsFilesOnce)
{
    const std::string dir = MakeTempDir("shader_uniform");
    const std::string vs = dir + "/tinted.vert", fs = dir + "/tinted.frag";
    ASSERT_TRUE(WriteTextFile(vs, kVertexSource));
    ASSERT_TRUE(WriteTextFile(fs, "#version 150\nuniform vec4 tint;\nout vec4 fragColor;\n"
                                  "void main() { fragColor = tint; }\n"));
    LogCapture log;
    std::shared_ptr<LookUpShader> shader = Shader::LoadNamedFromFiles<LookUpShader>("tinted", vs, fs, nullptr);
    ASSERT_TRUE(shader);
    EXPECT_EQ(shader->m_missing, -1);
    EXPECT_EQ(shader->m_missingAgain, -1);
    // Loaded under a name, the program is told by that name and its two files instead of its
    // handle.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"WARNING: Uniform 'noSuchUniform' not found in shader program "
                                                     "'tinted' (" +
                                                     vs + ", " + fs + ")"}));
    // Its variants look the names up in silence: a specialised program drops what it does not read.
    log.Clear();
    EXPECT_NE(shader->GetVariant("#define OTHER\n"), nullptr);
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
}

TEST_F(ShaderTest, AVertexInputOfNoFixedNameIsNamedWithTheLocationTheLinkerGaveIt)
{
    // "vertexNormal" misspelt: the linker puts it on a location of its own choosing, whose
    // stream is another input's. An input only a variant reads is named when the variant is made.
    const std::string dir = MakeTempDir("shader_attribute");
    const std::string vs = dir + "/lit.vert", fs = dir + "/lit.frag";
    ASSERT_TRUE(WriteTextFile(vs, R"(#version 150
in vec3 vertexPosition;
in vec3 vertexNormaX;
#ifdef TINTED
in vec4 vertexTint;
#endif
out vec2 texCoord;
void main()
{
    texCoord = vertexNormaX.xy;
#ifdef TINTED
    texCoord += vertexTint.xy;
#endif
    gl_Position = vec4(vertexPosition, 1.0);
}
)"));
    ASSERT_TRUE(WriteTextFile(fs, kFragmentSource));
    // Makes the warning expected for one input. The linker may choose another location on each
    // driver, so it is read back from the program, which must be linked by then. A location
    // outside the table, or -1, gives "no stream".
    auto line = [&](const char* input, GLuint program)
    {
        const GLint location = glGetAttribLocation(program, input);
        const std::string stream = location >= 0 && location < static_cast<GLint>(VERTEX_ATTRIB_COUNT)
                                       ? std::string("the '") + VERTEX_ATTRIB_NAMES[location] + "' stream"
                                       : std::string("no stream");
        return std::string("WARNING: Vertex input '") + input + "' of shader program 'lit' (" + vs + ", " + fs +
               ") is none of the fixed attribute names; the linker placed it at location " + std::to_string(location) +
               ", where it reads " + stream;
    };
    LogCapture log;
    std::shared_ptr<PlainShader> shader = Shader::LoadNamedFromFiles<PlainShader>("lit", vs, fs, nullptr);
    ASSERT_TRUE(shader);
    ASSERT_FALSE(shader->BuildFailed());
    // The misspelt input does not push one with a fixed name off its location.
    EXPECT_EQ(glGetAttribLocation(shader->m_programHandle, "vertexPosition"), 0);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{line("vertexNormaX", shader->m_programHandle)}));

    log.Clear();
    // The source does not test PLAIN, so this variant has the same inputs as the generic program.
    // vertexNormaX was named when that was built and is not named again.
    Shader* plain = shader->GetVariant("#define PLAIN\n");
    Shader* tinted = shader->GetVariant("#define TINTED\n");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(tinted, nullptr);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{line("vertexTint", tinted->m_programHandle)}));
    log.Clear();
    // A third set of defines, whose source holds both stray inputs. Each has had its warning, so
    // the log stays empty.
    EXPECT_NE(shader->GetVariant("#define TINTED\n#define PLAIN\n"), nullptr);
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
}

TEST_F(ShaderTest, AMissingSourceFileGivesAnEmptyResultAndNoOutput)
{
    const std::string dir = MakeTempDir("shader_missing");
    const std::string vs = dir + "/a.vert", fs = dir + "/a.frag", gs = dir + "/a.geom";
    ASSERT_TRUE(WriteTextFile(vs, kVertexSource));
    ASSERT_TRUE(WriteTextFile(fs, kGeometryFragmentSource));
    ASSERT_TRUE(WriteTextFile(gs, kGeometrySource));
    // No file is written under this path, so reading it fails.
    const std::string missing = dir + "/missing.glsl";

    struct Case
    {
        const char* what;
        std::string vertex, fragment, geometry; // geometry empty: two-file form
    };
    const Case cases[] = {
        {"vertex missing", missing, fs, ""},
        {"fragment missing", vs, missing, ""},
        {"vertex missing, three files", missing, fs, gs},
        {"fragment missing, three files", vs, missing, gs},
        {"geometry missing", vs, fs, missing},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        // An empty geometry path chooses the two-file form. The case whose geometry file is
        // missing has to give null as well, and not fall back to a program of two stages.
        std::shared_ptr<PlainShader> shader =
            c.geometry.empty() ? Shader::LoadFromFiles<PlainShader>(c.vertex, c.fragment)
                               : Shader::LoadFromFiles<PlainShader>(c.vertex, c.fragment, c.geometry);
        EXPECT_FALSE(shader) << c.what;
        EXPECT_TRUE(log.Lines().empty()) << c.what << ": " << log.Text();
    }

    // Its later lookup is what reports it.
    LogCapture log;
    // A load that gave null leaves nothing to add to the catalogue, so the lookup under its name
    // is where the trouble becomes visible.
    EXPECT_FALSE(ResourceManager::GetInstance().GetShader("never built"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "ERROR:   Shader 'never built' not found in ResourceManager::GetShader");
}

TEST_F(ShaderTest, ThreeFileProgramAttachesThreeStagesEvenFromAnEmptyGeometryFile)
{
    const std::string dir = MakeTempDir("shader_three");
    const std::string vs = dir + "/p.vert", fs = dir + "/p.frag", gs = dir + "/p.geom", empty = dir + "/empty.geom";
    ASSERT_TRUE(WriteTextFile(vs, kVertexSource));
    ASSERT_TRUE(WriteTextFile(fs, kGeometryFragmentSource));
    ASSERT_TRUE(WriteTextFile(gs, kGeometrySource));
    ASSERT_TRUE(WriteTextFile(empty, ""));
    const std::multiset<GLint> three{GL_VERTEX_SHADER, GL_FRAGMENT_SHADER, GL_GEOMETRY_SHADER};

    {
        // The braces end each capture before the next one starts, so the lines of each build are
        // counted apart.
        LogCapture log;
        std::shared_ptr<PlainShader> shader = Shader::LoadFromFiles<PlainShader>(vs, fs, gs);
        ASSERT_TRUE(shader);
        EXPECT_TRUE(log.Lines().empty()) << log.Text();
        EXPECT_EQ(LinkStatus(shader->m_programHandle), GL_TRUE);
        EXPECT_EQ(StageTypes(shader->m_programHandle), three);
    }
    {
        // An empty file is not a missing one: it can be read, so the geometry stage is made and
        // attached, and the failure comes only with the compile and the link.
        LogCapture log;
        std::shared_ptr<PlainShader> shader = Shader::LoadFromFiles<PlainShader>(vs, fs, empty);
        ASSERT_TRUE(shader);
        EXPECT_EQ(StageTypes(shader->m_programHandle), three);
        EXPECT_EQ(LinkStatus(shader->m_programHandle), 0);
        EXPECT_TRUE(shader->BuildFailed());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // One line for the empty stage's compile and the link that follows from it.
        EXPECT_EQ(log.Count(LOG_ERROR), 1u) << log.Text();
        EXPECT_EQ(log.Lines().size(), 1u) << log.Text();
    }
    {
        // The two-file form never makes a geometry stage.
        std::shared_ptr<PlainShader> shader = Shader::LoadFromFiles<PlainShader>(vs, dir + "/p.frag");
        ASSERT_TRUE(shader);
        // Only the stages are compared. This fragment source reads geomTexCoord, which the vertex
        // stage does not write, so without the geometry stage the program cannot link.
        EXPECT_EQ(StageTypes(shader->m_programHandle), (std::multiset<GLint>{GL_VERTEX_SHADER, GL_FRAGMENT_SHADER}));
    }
}

TEST_F(ShaderTest, AttachStepsReportPendingGLErrorsUnderTheirLabels)
{
    glEnable(0xFFFF); // leaves GL_INVALID_ENUM pending, read by the first attach check
    LogCapture log;
    std::shared_ptr<PlainShader> shader = Shader::BuildProgram<PlainShader>(kVertexSource, kFragmentSource);
    ASSERT_TRUE(shader);
    // 0x500 is GL_INVALID_ENUM. GL keeps an error until someone asks, so it appears under the step
    // that asked first and not under the call that caused it. Reading clears it, which is why the
    // later steps log nothing.
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "ERROR:   GL-Error in Shader::BuildProgram at glAttachShader vertexShader glError(0x500)"}));
    EXPECT_EQ(LinkStatus(shader->m_programHandle), GL_TRUE);
}

TEST_F(ShaderTest, DestroyingAShaderDeletesItsProgramAndStages)
{
    std::shared_ptr<PlainShader> shader =
        Shader::BuildProgram<PlainShader>(kVertexSource, kGeometryFragmentSource, kGeometrySource);
    ASSERT_TRUE(shader);
    // The handle and the stage names are noted while the shader lives, as it can no longer be
    // asked for them afterwards.
    const GLuint program = shader->m_programHandle;
    const std::vector<GLuint> stages = AttachedShaders(program);
    ASSERT_EQ(stages.size(), 3u);
    for (GLuint stage : stages)
        EXPECT_TRUE(glIsShader(stage));

    // Shared like the catalogue shares it: the last owner's release deletes.
    std::shared_ptr<Shader> asBase = shader;
    shader.reset();
    // One owner is left, so nothing may be deleted yet.
    EXPECT_TRUE(glIsProgram(program));
    asBase.reset();
    // GL puts off deleting a program that is current and a stage that is still attached, and goes
    // on answering true for them. These checks therefore hold only if the program was unbound and
    // its stages went with it.
    EXPECT_FALSE(glIsProgram(program));
    for (GLuint stage : stages)
        EXPECT_FALSE(glIsShader(stage)) << stage;
}

TEST_F(ShaderTest, BindMakesTheProgramCurrentAndHandleZeroIsReported)
{
    std::shared_ptr<PlainShader> shader = Shader::BuildProgram<PlainShader>(kVertexSource, kFragmentSource);
    ASSERT_TRUE(shader);
    // -1 is neither a handle nor the 0 of no program, so a query that wrote nothing would be seen.
    GLint current = -1;
    shader->Bind();
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(static_cast<GLuint>(current), shader->m_programHandle);
    shader->Unbind();
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);

    LogCapture log;
    PlainShader empty(Shader::BuiltProgram{}); // the base constructor binds once
    empty.Bind();
    // Two equal lines, one for each Bind: the report is repeated for every attempt and not given
    // once per object.
    EXPECT_EQ(log.Lines(), (std::vector<std::string>(2, "ERROR:   m_programHandle == 0 in Shader::Bind")));
}

TEST_F(ShaderTest, SamplersArePointedAtTheirOwnUnitsWhenTheProgramIsMade)
{
    // All four samplers are read, because the linker may drop one that is not, and it would then
    // be absent from the active ones.
    const char* fragment = R"(#version 150
uniform sampler2D colorTexture;
uniform samplerCube environment;
uniform sampler2D shadowMaps[2];
in vec2 texCoord;
out vec4 fragColor;
void main()
{
    fragColor = texture(colorTexture, texCoord) + texture(environment, vec3(texCoord, 1.0))
              + texture(shadowMaps[0], texCoord) + texture(shadowMaps[1], texCoord);
}
)";
    std::shared_ptr<TwoSamplerShader> shader = Shader::BuildProgram<TwoSamplerShader>(kVertexSource, fragment);
    ASSERT_TRUE(shader);
    auto samplers = Shader::ActiveSamplerUnits(shader->m_programHandle);
    // GL lists active uniforms in an order of its own, so they are sorted by name, the order in
    // which expected is written.
    std::sort(samplers.begin(), samplers.end());
    const std::vector<std::pair<std::string, GLint>> expected{
        {"colorTexture", 0}, {"environment", 1}, {"shadowMaps[0]", 2}, {"shadowMaps[1]", 3}};
    EXPECT_EQ(samplers, expected);
}

} // namespace
} // namespace tav

namespace tav
{
namespace
{

/// The label the driver's messages name an object by (empty without one).
std::string LabelOf(GLenum identifier, GLuint object)
{
    // A label of more than 255 characters would be cut to fit. GL gives the length without the
    // terminating null, and 0 for an object without a label.
    char label[256] = {};
    GLsizei length = 0;
    glGetObjectLabel(identifier, object, sizeof(label), &length, label);
    return std::string(label, static_cast<size_t>(length));
}

TEST_F(ShaderTest, AProgramAndItsVariantsCarryTheirNamesAsLabelsForTheDriver)
{
    // GLEW leaves the pointer to glGetObjectLabel null when the context does not offer it, so the
    // test has to stop before LabelOf is called.
    if (!(GLEW_KHR_debug || GLEW_VERSION_4_3))
        GTEST_SKIP() << "the context offers no object labels";
    // Only the name is set: the sources are strings, so there are no paths to give, and the name
    // alone is enough for a label.
    Shader::ProgramFiles files;
    files.name = "labelled";
    std::shared_ptr<PlainShader> shader =
        Shader::BuildProgram<PlainShader>(kVertexSource, kFragmentSource, nullptr, files);
    ASSERT_TRUE(shader);
    EXPECT_EQ(LabelOf(GL_PROGRAM, shader->m_programHandle), "labelled");
    Shader* variant = shader->GetVariant("#define LABELLED 1\n");
    ASSERT_NE(variant, nullptr);
    // The defines follow the program's name in brackets, without the line end they were passed
    // with.
    EXPECT_EQ(LabelOf(GL_PROGRAM, variant->m_programHandle), "labelled [#define LABELLED 1]");
    // A program without a name or files has no label.
    std::shared_ptr<PlainShader> nameless = Shader::BuildProgram<PlainShader>(kVertexSource, kFragmentSource);
    ASSERT_TRUE(nameless);
    EXPECT_EQ(LabelOf(GL_PROGRAM, nameless->m_programHandle), "");
}

} // namespace
} // namespace tav
