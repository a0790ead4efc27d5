// Uploading models: buffers, one vertex array per configuration, BindVAO, and a draw through
// a skinned mesh's vertex array (GL).
#include "assets/Model.h"
#include "engine/LogCapture.h"
#include "tests/assets/ModelFixtures.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tav
{
namespace
{

using fixtures::WriteFixture;

// Loads small COLLADA models into a live GL context and compares what Model uploaded with what GL
// itself reports. Model::Load already makes the buffers and one vertex array for a mesh's full
// attribute set; GenerateVAO and GenerateVAOs add further sets, and BindVAO selects one by mesh
// index and exact set value. The vertex array binding is context state shared with the code under
// test, so tests that bind one set it back to 0.
class ModelGL : public GLTest
{
protected:
    std::shared_ptr<Model> LoadStatic()
    {
        return Model::Load(WriteFixture(MakeTempDir("models_gl"), "nodes.dae", fixtures::TwoNodeCollada()),
                           glm::mat4(1.0f), MOLF_triangulate);
    }
    // Two joints give vertex 1 the weights 0.5 and 0.5; the skinning tests read that vertex
    // because it has two influences.
    std::shared_ptr<Model> LoadSkinned()
    {
        return Model::Load(WriteFixture(MakeTempDir("models_gl"), "skin.dae", fixtures::SkinnedCollada(2, 1, true)),
                           glm::mat4(1.0f), MOLF_triangulate | MOLF_smoothNormals | MOLF_limitBoneWeights);
    }
};

GLint CurrentVertexArray()
{
    GLint vao = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    return vao;
}

TEST_F(ModelGL, EachMeshGetsTheVertexArrayOfItsOwnAttributes)
{
    auto model = LoadStatic();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->GetMeshCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
    {
        const Model::MeshEntry& entry = model->GetMeshEntry(i);
        EXPECT_NE(entry.m_vertexBuffer, 0u);
        EXPECT_NE(entry.m_indexBuffer, 0u);
        ASSERT_EQ(entry.m_vertexArrays.size(), 1u);
        // 0x13 combines the bits for position (0x01), normal (0x02) and UV (0x10).
        EXPECT_EQ(entry.m_vertexArrays.begin()->first, 0x13u);
        EXPECT_TRUE(entry.m_vertexData.empty()); // staging memory is freed after the upload
    }
    // Loading must leave nothing bound, or a later index buffer binding would alter the last
    // mesh's vertex array.
    EXPECT_EQ(CurrentVertexArray(), 0);
}

TEST_F(ModelGL, OneVertexArrayPerConfigurationAndARepeatIsRefused)
{
    auto model = LoadStatic();
    ASSERT_TRUE(model);
    LogCapture log;
    EXPECT_TRUE(model->GenerateVAOs(VertexData_Position));
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(model->GetMeshEntry(i).m_vertexArrays.size(), 2u);
    const GLuint first = model->GetMeshEntry(0).m_vertexArrays.at(VertexData_Position);

    // A repeated set is refused, and comparing with the name taken before shows that the existing
    // array was not replaced.
    EXPECT_FALSE(model->GenerateVAO(0, VertexData_Position));
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"INFO:    VAO already exists for mesh[0] and vertexDataConfig[1]"}));
    EXPECT_EQ(model->GetMeshEntry(0).m_vertexArrays.size(), 2u);
    EXPECT_EQ(model->GetMeshEntry(0).m_vertexArrays.at(VertexData_Position), first);

    // Every mesh already has its own set: all three say so, the call answers false.
    log.Clear();
    EXPECT_FALSE(model->GenerateVAOs(0x13));
    EXPECT_EQ(log.Count(LOG_INFO), 3u);
}

TEST_F(ModelGL, BindVAOAnswersFalseAndKeepsTheBindingForAMissingConfiguration)
{
    auto model = LoadStatic();
    ASSERT_TRUE(model);
    // This array is a marker: a failed BindVAO that unbound first would leave 0 instead of its
    // name.
    GLuint other = 0;
    glGenVertexArrays(1, &other);
    glBindVertexArray(other);
    EXPECT_FALSE(model->BindVAO(0, 0x93));
    EXPECT_FALSE(model->BindVAO(3, 0x13));
    EXPECT_EQ(CurrentVertexArray(), static_cast<GLint>(other));

    EXPECT_TRUE(model->BindVAO(1, 0x13));
    EXPECT_EQ(CurrentVertexArray(), static_cast<GLint>(model->GetMeshEntry(1).m_vertexArrays.at(0x13)));
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &other);
}

TEST_F(ModelGL, ConfigurationWithoutPositionWarnsAndIsStoredUnderItsValue)
{
    auto model = LoadStatic();
    ASSERT_TRUE(model);
    LogCapture log;
    // 0x12 is 0x13 without the position bit. Position is enabled all the same, yet the key stays
    // 0x12, so the bind below must ask for 0x12.
    EXPECT_TRUE(model->GenerateVAO(0, 0x12));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"WARNING: VertexData_Position not specified for VAO generation - "
                                                     "enabling it anyways!"}));
    EXPECT_FALSE(model->BindVAO(0, 0x13 | 0x100));
    ASSERT_TRUE(model->BindVAO(0, 0x12));
    GLint enabled = 0;
    // Attribute queries read the bound vertex array, so they must follow the successful bind.
    // Location 0 is position; location 3 serves nothing in this set.
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, GL_TRUE);
    glGetVertexAttribiv(3, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    EXPECT_EQ(enabled, GL_FALSE);
    glBindVertexArray(0);
}

TEST_F(ModelGL, ConfigurationNamingAMissingAttributeIsNotMadeAndTheOtherMeshesGoOn)
{
    auto model = LoadStatic();
    ASSERT_TRUE(model);
    LogCapture log;
    // 0x1b adds the bone bit 0x08, which these meshes lack. Three errors, one per mesh, show that
    // the loop goes on after a failure.
    EXPECT_FALSE(model->GenerateVAOs(0x1b));
    EXPECT_EQ(log.Count(LOG_ERROR), 3u) << log.Text();
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(model->GetMeshEntry(i).m_vertexArrays.count(0x1b), 0u);
    EXPECT_FALSE(model->BindVAO(2, 0x1b));
}

TEST_F(ModelGL, SkinnedMeshUploadsIntegerBoneIndices)
{
    auto model = LoadSkinned();
    ASSERT_TRUE(model);
    const Model::MeshEntry& entry = model->GetMeshEntry(0);
    EXPECT_EQ(entry.m_attributes, 0x1bu);
    EXPECT_EQ(entry.m_stride, 64u);

    std::vector<uint8_t> bytes(3 * 64);
    glBindBuffer(GL_ARRAY_BUFFER, entry.m_vertexBuffer);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes.size()), bytes.data());
    int32_t indices[4];
    float weights[4];
    // Vertex 1 starts at byte 64. Its bone indices follow 32 bytes of position, normal and UV, and
    // its weights begin 16 bytes later, at 48.
    std::memcpy(indices, bytes.data() + 64 + 32, sizeof(indices));
    std::memcpy(weights, bytes.data() + 64 + 48, sizeof(weights));
    EXPECT_EQ(std::vector<int32_t>(indices, indices + 4), (std::vector<int32_t>{0, 1, 0, 0}));
    EXPECT_EQ(std::vector<float>(weights, weights + 4), (std::vector<float>{0.5f, 0.5f, 0.0f, 0.0f}));
    uint16_t elements[3] = {9, 9, 9};
    // Binding the index buffer to GL_ARRAY_BUFFER is enough to read it and leaves the element
    // binding, which is vertex array state, alone.
    glBindBuffer(GL_ARRAY_BUFFER, entry.m_indexBuffer);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(elements), elements);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    EXPECT_EQ(std::vector<uint16_t>(elements, elements + 3), (std::vector<uint16_t>{0, 1, 2}));

    EXPECT_TRUE(model->GenerateVAO(0, 0x09));
    ASSERT_TRUE(model->BindVAO(0, 0x09));
    GLint integer = 0, size = 0;
    // This is GL_TRUE only for arrays set up with glVertexAttribIPointer; an ivec4 shader input
    // fed by a float array reads undefined values. Location 7 holds the indices, location 6 the
    // float weights.
    glGetVertexAttribiv(7, GL_VERTEX_ATTRIB_ARRAY_INTEGER, &integer);
    glGetVertexAttribiv(7, GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
    EXPECT_EQ(integer, GL_TRUE);
    EXPECT_EQ(size, 4);
    glGetVertexAttribiv(6, GL_VERTEX_ATTRIB_ARRAY_INTEGER, &integer);
    EXPECT_EQ(integer, GL_FALSE);
    glBindVertexArray(0);
}

// A failed compile is recorded without stopping, since gtest's ASSERT macros need a void function;
// the caller's link check then ends the test.
GLuint Compile(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    EXPECT_EQ(ok, GL_TRUE);
    return shader;
}

// Draws vertex 1 of the skinned triangle as a point into a 1x1 target, through its vertex
// array and index buffer, with a program that shows its bone index and weight as colour.
TEST_F(ModelGL, DrawThroughTheSkinnedVertexArrayReadsBoneIndicesAsIntegers)
{
    auto model = LoadSkinned();
    ASSERT_TRUE(model);

    // Each colour channel carries one vertex value scaled into 0 to 1: bone index 1 gives 0.25,
    // weight 0.5 stays as it is, and x = 1 gives 0.75. The constant gl_Position puts the point in
    // the middle of the only pixel.
    const char* vs =
        "#version 150\n"
        "in vec3 vertexPosition;\n"
        "in ivec4 vertexBoneIndices;\n"
        "in vec4 vertexBoneWeights;\n"
        "out vec4 color;\n"
        "void main() {\n"
        "  color = vec4(float(vertexBoneIndices.y) * 0.25, vertexBoneWeights.y, vertexPosition.x * 0.75, 1.0);\n"
        "  gl_Position = vec4(0.0, 0.0, 0.0, 1.0);\n"
        "}\n";
    const char* fs = "#version 150\n"
                     "in vec4 color;\n"
                     "out vec4 fragColor;\n"
                     "void main() { fragColor = color; }\n";
    GLuint program = glCreateProgram();
    GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(program, v);
    glAttachShader(program, f);
    // Locations take effect at link time, so they are bound before glLinkProgram; 0, 6 and 7 match
    // the model's vertex arrays.
    glBindAttribLocation(program, 0, "vertexPosition");
    glBindAttribLocation(program, 6, "vertexBoneWeights");
    glBindAttribLocation(program, 7, "vertexBoneIndices");
    glBindFragDataLocation(program, 0, "fragColor");
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    ASSERT_EQ(linked, GL_TRUE);

    GLuint fbo = 0, color = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 1, 1);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glViewport(0, 0, 1, 1);
    // Clearing alpha to 0 makes the final alpha of 255 proof that the point was drawn.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);

    glUseProgram(program);
    ASSERT_TRUE(model->BindVAO(0, 0x1b));
    // The last argument is a byte offset into the index buffer recorded in the bound vertex array:
    // 2 bytes skip one uint16_t, so the point uses element 1, which is vertex 1.
    glDrawElements(GL_POINTS, 1, GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(sizeof(uint16_t)));
    glBindVertexArray(0);
    glUseProgram(0);

    uint8_t pixel[4] = {0, 0, 0, 0};
    // In 8 bits 0.25 becomes 63.75, stored as 64, and 0.75 becomes 191.25, stored as 191; 0.5
    // becomes 127.5, which may round either way, so the tolerance of 1 is needed.
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_NEAR(pixel[0], 64, 1);  // bone index 1
    EXPECT_NEAR(pixel[1], 128, 1); // weight 0.5
    EXPECT_NEAR(pixel[2], 191, 1); // vertex 1 at x = 1
    EXPECT_EQ(pixel[3], 255);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
    glDeleteProgram(program);
    glDeleteShader(v);
    glDeleteShader(f);
}

TEST_F(ModelGL, DestroyingTheModelDeletesItsGLObjects)
{
    // The names are copied out because the mesh entries vanish with the model, whose last
    // reference ends with the inner block.
    GLuint vbo = 0, ibo = 0, vao = 0;
    {
        auto model = LoadStatic();
        ASSERT_TRUE(model);
        vbo = model->GetMeshEntry(0).m_vertexBuffer;
        ibo = model->GetMeshEntry(0).m_indexBuffer;
        vao = model->GetMeshEntry(0).m_vertexArrays.at(0x13);
        EXPECT_TRUE(glIsBuffer(vbo));
        EXPECT_TRUE(glIsVertexArray(vao));
    }
    EXPECT_FALSE(glIsBuffer(vbo));
    EXPECT_FALSE(glIsBuffer(ibo));
    EXPECT_FALSE(glIsVertexArray(vao));
}

} // namespace
} // namespace tav
