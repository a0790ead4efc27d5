/*
 * Checks how ResourceManager stores shaders and textures that own real GL objects. Each test
 * builds its objects, adds them under names, then looks them up or empties the maps and asks GL
 * which objects still exist. Shared ownership decides the outcome: the maps hold one reference
 * each, and a GL object goes when its last reference does.
 */
#include "assets/ResourceManager.h"
#include "assets/Shader.h"
#include "assets/Texture.h"
#include "engine/LogCapture.h"
#include "tests/assets/TestImages.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TestPaths.h"

#include <GL/glew.h>

namespace tav
{
namespace
{

class TinyShader : public Shader
{
public:
    explicit TinyShader(const BuiltProgram& program) : Shader(program) {}
};

// Every call builds a new program, so two results differ in both pointer and handle although their
// sources are equal.
std::shared_ptr<Shader> MakeShader()
{
    return Shader::BuildProgram<TinyShader>(
        "#version 150\nin vec3 vertexPosition;\nvoid main() { gl_Position = vec4(vertexPosition, 1.0); }\n",
        "#version 150\nout vec4 fragColor;\nvoid main() { fragColor = vec4(1.0); }\n");
}

class ResourceManagerGpuTest : public GLTest
{
protected:
    void TearDown() override
    {
        // The manager outlives the tests, so entries left here would block later additions under
        // the same names. Both maps are emptied before the base teardown, as the deletions need a
        // context.
        m_resources.ClearTextures();
        m_resources.ClearShaders();
        GLTest::TearDown();
    }
    ResourceManager& m_resources = ResourceManager::GetInstance();
};

TEST_F(ResourceManagerGpuTest, AddShaderLogsEveryAdditionAndKeepsTheFirst)
{
    std::shared_ptr<Shader> first = MakeShader();
    std::shared_ptr<Shader> second = MakeShader();
    ASSERT_TRUE(first && second);
    LogCapture log;
    m_resources.AddShader("plain", first);
    m_resources.AddShader("plain", second);
    // Both additions are logged, even the one that is not stored, so a log line alone does not
    // prove that the entry was taken.
    const std::vector<std::string> expected{
        "INFO:    Adding shader[plain] with handle[" + std::to_string(first->m_programHandle) + "]",
        "INFO:    Adding shader[plain] with handle[" + std::to_string(second->m_programHandle) + "]"};
    EXPECT_EQ(log.Lines(), expected);
    EXPECT_EQ(m_resources.GetShader("plain"), first);
}

TEST_F(ResourceManagerGpuTest, TheFirstTextureUnderANameStays)
{
    const std::string dir = MakeTempDir("resource_textures");
    ASSERT_TRUE(WriteSolidTestImage(dir + "/a.png", 2, 2, TestPixel{255, 0, 0, 255}));
    std::shared_ptr<Texture> first = Texture::LoadTexture2D(dir + "/a.png", 0x2, GL_BGR, GL_SRGB);
    // Loaded twice from one file to get equal content in separate objects; comparing pointers then
    // tells which one was kept.
    std::shared_ptr<Texture> second = Texture::LoadTexture2D(dir + "/a.png", 0x2, GL_BGR, GL_SRGB);
    ASSERT_TRUE(first && second);
    m_resources.AddTexture("white", first);
    m_resources.AddTexture("white", second);
    EXPECT_EQ(m_resources.GetTexture("white"), first);
    EXPECT_FALSE(m_resources.GetTexture("White"));
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(ResourceManagerGpuTest, EmptyingDeletesTheGpuObjectsNoOneElseHolds)
{
    const std::string dir = MakeTempDir("resource_clear");
    ASSERT_TRUE(WriteSolidTestImage(dir + "/a.png", 2, 2, TestPixel{0, 255, 0, 255}));
    std::shared_ptr<Shader> kept = MakeShader();
    GLuint keptProgram = kept->m_programHandle;
    GLuint droppedProgram = 0;
    GLuint droppedTexture = 0;
    {
        std::shared_ptr<Shader> shader = MakeShader();
        std::shared_ptr<Texture> texture = Texture::LoadTexture2D(dir + "/a.png", 0x2, GL_BGR, GL_SRGB);
        ASSERT_TRUE(shader && texture);
        droppedProgram = shader->m_programHandle;
        droppedTexture = texture->GetHandle();
        m_resources.AddShader("dropped", shader);
        m_resources.AddTexture("dropped", texture);
    }
    m_resources.AddShader("kept", kept);
    glBindTexture(GL_TEXTURE_2D, 0);

    m_resources.ClearTextures();
    m_resources.ClearShaders();
    EXPECT_FALSE(glIsTexture(droppedTexture));
    // GL only marks a program for deletion while it is in use, so this also relies on the dropped
    // program not being current.
    EXPECT_FALSE(glIsProgram(droppedProgram));
    EXPECT_TRUE(glIsProgram(keptProgram)) << "a user's copy keeps it alive";
    EXPECT_FALSE(m_resources.GetTexture("dropped"));
    LogCapture log;
    EXPECT_FALSE(m_resources.GetShader("kept"));
    // The single error comes from the shader lookup; the capture starts after the texture lookup
    // above it.
    EXPECT_EQ(log.Count(LOG_ERROR), 1u);
}

} // namespace
} // namespace tav
