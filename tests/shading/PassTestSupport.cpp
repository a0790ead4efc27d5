/*
 * Gives the shading tests a float render target, textures and models made from data in memory, and
 * a check of the GL state. A test calls Begin(), draws and calls End(). The read functions bind
 * the target's frame buffer themselves and restore the previous read binding, so they work before
 * and after End(). Image and model data pass through files in a directory the caller or
 * MakeTempDir() supplies, so that the normal loaders can read them. ExpectDefaultState() belongs
 * after End(), since it expects frame buffer 0.
 */
#include "tests/shading/PassTestSupport.h"

#include "assets/Model.h"
#include "assets/RenderTexture.h"
#include "scene/GameModel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace tav
{
namespace passtest
{

// Four 32-bit floats per pixel keep values below 0 and above 1 and allow exact comparison of two
// images. The target is a raw pointer owned by this object and deleted in the destructor.
FloatTarget::FloatTarget(int width, int height)
    : m_width(width), m_height(height), m_target(RenderTexture::GenerateColorDepth(GL_RGBA32F, width, height))
{
}

FloatTarget::~FloatTarget()
{
    delete m_target;
}

// The clear colour has to be set and the target bound before Clear(). The viewport is set to the
// target's full size and is not put back by End().
void FloatTarget::Begin(const glm::vec4& clearColor)
{
    m_target->SetClearColor(clearColor);
    m_target->Bind();
    glViewport(0, 0, m_width, m_height);
    m_target->Clear();
}

void FloatTarget::End()
{
    m_target->Unbind();
}

GLuint FloatTarget::ColorTexture() const
{
    return m_target->GetColorTexture();
}

GLuint FloatTarget::DepthTexture() const
{
    return m_target->GetDepthTexture();
}

// Returns the rows from the bottom up, with pixel (x, y) at index y * m_width + x. Only the read
// binding is changed and restored, so a draw in progress keeps its frame buffer.
std::vector<glm::vec4> FloatTarget::ReadAll() const
{
    std::vector<glm::vec4> pixels(static_cast<size_t>(m_width * m_height));
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_target->GetFrameBuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_FLOAT, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return pixels;
}

// Reads the complete image for a single pixel, so ReadAll() is the better choice for many. The
// coordinates are not checked and must lie inside the target, with (0, 0) at the bottom left.
glm::vec4 FloatTarget::Pixel(int x, int y) const
{
    return ReadAll()[static_cast<size_t>(y * m_width + x)];
}

float FloatTarget::Depth(int x, int y) const
{
    // Lies outside the range of depth values from 0 to 1, so a read that writes nothing is
    // recognisable.
    float depth = -1.0f;
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_target->GetFrameBuffer());
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return depth;
}

void FloatTarget::SavePng(const std::string& path) const
{
    const std::vector<glm::vec4> pixels = ReadAll();
    const std::string ppm = path + ".ppm";
    std::ofstream file(ppm, std::ios::binary);
    file << "P6\n" << m_width << " " << m_height << "\n255\n";
    // GL delivers the bottom row first while the image file starts at the top, so the rows are
    // written in reverse.
    for (int y = m_height - 1; y >= 0; --y)
        for (int x = 0; x < m_width; ++x)
        {
            // Float pixels may lie outside 0 to 1 and would not fit into a byte. The added 0.5
            // below rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128.
            const glm::vec4 p = glm::clamp(pixels[static_cast<size_t>(y * m_width + x)], 0.0f, 1.0f);
            const char rgb[3] = {static_cast<char>(static_cast<int>(p.r * 255.0f + 0.5f)),
                                 static_cast<char>(static_cast<int>(p.g * 255.0f + 0.5f)),
                                 static_cast<char>(static_cast<int>(p.b * 255.0f + 0.5f))};
            file.write(rgb, 3);
        }
    // Closing flushes the remaining data, which must be on disk before the other program reads the
    // file.
    file.close();
    const std::string command = "convert " + ppm + " " + path + " && rm " + ppm;
    // The shell removes the intermediate file only after a successful conversion, so it is removed
    // here otherwise. A failed conversion does not fail the test.
    if (std::system(command.c_str()) != 0)
        std::remove(ppm.c_str());
}

void FloatTarget::Keep(const std::string& name) const
{
    // Without the environment variable nothing is written, so tests can call this unconditionally.
    if (const char* dir = std::getenv("TAV_SHADING_PNG_DIR"))
        SavePng(std::string(dir) + "/" + name + ".png");
}

TestTexture::TestTexture(int width, int height, const std::vector<glm::vec4>& texels, GLenum internalFormat,
                         bool repeat, bool linear)
{
    glGenTextures(1, &m_handle);
    glBindTexture(GL_TEXTURE_2D, m_handle);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, GL_RGBA, GL_FLOAT,
                 texels.data());
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    // GL's initial minifying filter expects mipmaps. Only level 0 is given here, so without this
    // line the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glBindTexture(GL_TEXTURE_2D, 0);
}

TestTexture::~TestTexture()
{
    if (m_handle != 0)
        glDeleteTextures(1, &m_handle);
}

std::string WriteText(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    return path;
}

std::string WriteBmp(const std::string& path, int width, int height, const glm::u8vec3& color)
{
    // Rows are padded to a multiple of four bytes. Width 4 gives (12 + 3) & ~3 = 12 and no
    // padding, width 5 gives (15 + 3) & ~3 = 16 with one spare byte.
    const int rowBytes = (width * 3 + 3) & ~3;
    const uint32_t dataSize = static_cast<uint32_t>(rowBytes * height);
    std::string bytes(54, '\0');
    // Writes the lowest byte first, whatever the byte order of the machine: 54 is stored as 54, 0,
    // 0, 0.
    auto put32 = [&bytes](size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, 54 + dataSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    // This field and the next are two bytes wide. Their upper bytes are already zero from the
    // string's fill.
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, dataSize);
    for (int y = 0; y < height; ++y)
    {
        std::string row(static_cast<size_t>(rowBytes), '\0');
        for (int x = 0; x < width; ++x)
        {
            row[static_cast<size_t>(x * 3 + 0)] = static_cast<char>(color.b);
            row[static_cast<size_t>(x * 3 + 1)] = static_cast<char>(color.g);
            row[static_cast<size_t>(x * 3 + 2)] = static_cast<char>(color.r);
        }
        bytes += row;
    }
    return WriteText(path, bytes);
}

TestModel::TestModel(const std::string& objText, const std::vector<uint32_t>& extraConfigs)
{
    // Gives each model of the process its own directory name, so that one model file does not
    // overwrite another.
    static int counter = 0;
    const std::string dir = MakeTempDir("passtest_model" + std::to_string(counter++));
    m_model = Model::Load(WriteText(dir + "/model.obj", objText), glm::mat4(1.0f), 0);
    if (!m_model)
        return;
    for (uint32_t config : extraConfigs)
        m_model->GenerateVAOs(config);
    m_object = GameModel::Create(m_model, true);
}

TestModel::~TestModel()
{
    GameModel::Delete(m_object);
}

std::vector<GameMesh*> TestModel::Meshes() const
{
    return m_object ? m_object->GetGameMeshes() : std::vector<GameMesh*>{};
}

// A square from -1 to 1 in the plane z = 0, facing positive z. Its two triangles share the
// diagonal from corner 1 to corner 3 and run counter-clockwise, so they survive the back-face
// culling that ExpectDefaultState() expects.
std::string QuadObj()
{
    return "o quad\n"
           "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
           "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
           "vn 0 0 1\n"
           "f 1/1/1 2/2/1 3/3/1\nf 1/1/1 3/3/1 4/4/1\n";
}

// The default meant here is the one the tests agree on, not GL's initial state: depth test and
// culling are on. The checks use EXPECT, so one call reports every deviation, and the variables
// start with values that would fail if a query wrote nothing.
void ExpectDefaultState()
{
    GLint value = -1;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &value);
    EXPECT_EQ(value, 0) << "frame buffer";
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << "blending";
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST)) << "depth test";
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE)) << "culling";
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST)) << "stencil test";
    GLboolean depthMask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_TRUE(depthMask) << "depth writes";
    GLboolean colorMask[4] = {GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE};
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    EXPECT_TRUE(colorMask[0] && colorMask[1] && colorMask[2] && colorMask[3]) << "colour writes";
    glGetIntegerv(GL_CULL_FACE_MODE, &value);
    EXPECT_EQ(value, GL_BACK) << "culled faces";
    glGetIntegerv(GL_FRONT_FACE, &value);
    EXPECT_EQ(value, GL_CCW) << "winding";
}

} // namespace passtest
} // namespace tav
