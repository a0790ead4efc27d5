// Each active vertex input of a program that does not read the stream of its fixed location is
// named with the location it got: an input of no fixed name, where the linker placed it, and an
// input of a fixed name that the source itself put at another location.
#include "assets/ResourceManager.h"
#include "assets/Shader.h"
#include "engine/LogCapture.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TestPaths.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace tav
{
namespace
{

class InputShader : public Shader
{
public:
    explicit InputShader(const BuiltProgram& program) : Shader(program) {}
};

struct InputRow
{
    const char* name;
    std::string declarations; ///< the vertex inputs besides vertexPosition
    std::string sum;          ///< what main reads of them
    /// The WARNING lines, with %V and %F for the two source files.
    std::vector<std::string> lines;
};

std::string Filled(std::string line, const std::string& vs, const std::string& fs)
{
    line.replace(line.find("%V"), 2, vs);
    line.replace(line.find("%F"), 2, fs);
    return line;
}

class VertexInputTest : public GLTest
{
protected:
    void TearDown() override
    {
        ResourceManager::GetInstance().ClearShaders();
        GLTest::TearDown();
    }
};

TEST_F(VertexInputTest, EachInputOffItsFixedLocationIsNamedWithTheLocationItGot)
{
    const std::string prefix = "WARNING: Vertex input ";
    const InputRow rows[] = {
        {"inputs at their fixed locations", "in vec3 vertexNormal;\nin vec2 vertexTexCoord;\n",
         "vertexNormal.xy + vertexTexCoord", {}},
        {"a fixed name the source puts at another location",
         "layout(location = 3) in vec3 vertexNormal;\nin vec2 vertexTexCoord;\n", "vertexNormal.xy + vertexTexCoord",
         {prefix + "'vertexNormal' of shader program 'inputs' (%V, %F) is at location 3, not at its fixed location 2; "
                   "it reads the 'vertexColor' stream"}},
        {"a fixed name the source puts past the fixed locations", "layout(location = 15) in vec3 vertexTangent;\n",
         "vertexTangent.xy",
         {prefix + "'vertexTangent' of shader program 'inputs' (%V, %F) is at location 15, not at its fixed location "
                   "8; it reads the 'vertexParam5' stream"}},
        {"a name off the fixed names, placed by the source", "layout(location = 1) in vec2 vertexUV;\n", "vertexUV",
         {prefix + "'vertexUV' of shader program 'inputs' (%V, %F) is none of the fixed attribute names; the linker "
                   "placed it at location 1, where it reads the 'vertexTexCoord' stream"}},
    };
    for (const InputRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::string dir = MakeTempDir("vertex_input");
        const std::string vs = dir + "/inputs.vert", fs = dir + "/inputs.frag";
        std::ofstream(vs) << "#version 330 core\nin vec3 vertexPosition;\n" << row.declarations
                          << "out vec2 uv;\nvoid main()\n{\n    uv = " << row.sum
                          << ";\n    gl_Position = vec4(vertexPosition, 1.0);\n}\n";
        std::ofstream(fs) << "#version 330 core\nin vec2 uv;\nout vec4 fragColor;\nvoid main()\n{\n"
                             "    fragColor = vec4(uv, 0.0, 1.0);\n}\n";
        LogCapture log;
        std::shared_ptr<InputShader> shader = Shader::LoadNamedFromFiles<InputShader>("inputs", vs, fs, nullptr);
        ASSERT_TRUE(shader);
        ASSERT_FALSE(shader->BuildFailed()) << log.Text();
        std::vector<std::string> expected;
        for (const std::string& line : row.lines)
            expected.push_back(Filled(line, vs, fs));
        std::vector<std::string> warnings;
        for (const std::string& line : log.Lines())
            if (line.rfind("WARNING", 0) == 0 || line.rfind("ERROR", 0) == 0)
                warnings.push_back(line);
        EXPECT_EQ(warnings, expected) << log.Text();
    }
}

} // namespace
} // namespace tav
