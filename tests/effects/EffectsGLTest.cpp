/*
 * Runs the effects classes (text, dust, smoke, debug texture view, frame-rate display, muzzle
 * flash, editor) against a GL context and checks what they leave behind. Buffer tests read
 * uploaded data back and compare it byte for byte with the lists kept in main memory. Picture
 * tests draw into an off-screen RenderTexture, copy the pixels into a Frame while that target is
 * still bound, and test colours at places worked out from the layout. The ResourceManager, the
 * GlobalRegistry and the GL state outlive a single test, so shared shaders and the font are
 * registered only when absent, and tests that shrink the viewport set it back to the screen size.
 */
#include "assets/Font.h"
#include "assets/RenderTexture.h"
#include "assets/ResourceManager.h"
#include "assets/Texture.h"
#include "demo/DemoScene.h"
#include "effects/DebugTextureComponent.h"
#include "effects/DustParticleSystem.h"
#include "effects/EditorComponent.h"
#include "effects/FPSDisplay.h"
#include "effects/MuzzleFlash.h"
#include "effects/SmokeParticleSystem.h"
#include "effects/Text.h"
#include "engine/DerEngine.h"
#include "engine/GlobalRegistry.h"
#include "engine/InputHelper.h"
#include "engine/LogCapture.h"
#include "engine/Window.h"
#include "scene/Camera.h"
#include "scene/ShadowCamera.h"
#include "scene/Spotlight.h"
#include "shading/CoordinateCrossShader.h"
#include "shading/DebugTextureShader.h"
#include "shading/ScreenPlaneShader.h"
#include "shading/SimpleColorShader.h"
#include "shading/TextShader.h"
#include "tests/effects/TestFontAtlas.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TestPaths.h"

#include <FreeImage.h>
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tav
{
namespace
{

// The pixel limits in the picture tests are worked out from this size, so a change here means
// working them out again.
constexpr int SCREEN_W = 1280;
constexpr int SCREEN_H = 720;

// The registry is a singleton and nothing here puts the old values back, so they stay in force for
// later tests.
void UseScreenSize()
{
    GlobalRegistry& registry = GlobalRegistry::GetInstance();
    registry.m_width = SCREEN_W;
    registry.m_height = SCREEN_H;
    // The cast comes before the division: in integers 1280 / 720 would give 1, and the inverse
    // below would give 0.
    registry.m_aspect = float(SCREEN_W) / SCREEN_H;
    registry.m_inverseAspect = float(SCREEN_H) / SCREEN_W;
}

// Returns the size in bytes and leaves the target with no buffer bound. For
// GL_ELEMENT_ARRAY_BUFFER that binding belongs to the bound vertex array, so the call also
// detaches the index buffer from that array. Callers therefore fetch the buffer's name first.
GLint BufferSize(GLenum target, GLuint buffer)
{
    // A failed query leaves the variable untouched, and -1 matches none of the expected sizes, not
    // even the 0 of an empty buffer.
    GLint size = -1;
    glBindBuffer(target, buffer);
    glGetBufferParameteriv(target, GL_BUFFER_SIZE, &size);
    glBindBuffer(target, 0);
    return size;
}

// Copies the first count elements (not bytes) of a buffer. T must be a plain type with exactly the
// layout of the uploaded data. If the buffer is shorter than count * sizeof(T), GL copies nothing
// and the vector keeps its zeros. The target is unbound afterwards, with the same effect on a
// bound vertex array as in BufferSize.
template <class T> std::vector<T> ReadBuffer(GLenum target, GLuint buffer, size_t count)
{
    std::vector<T> data(count);
    glBindBuffer(target, buffer);
    glGetBufferSubData(target, 0, GLsizeiptr(count * sizeof(T)), data.data());
    glBindBuffer(target, 0);
    return data;
}

// The "text" program and an "arial normal" font. The font is a fixture of our own, in the
// layout the font loader reads, so the pictures do not depend on the asset generator.
void RegisterTextAssets()
{
    ResourceManager& resources = ResourceManager::GetInstance();
    // The atlas is written and loaded only while the name is free, so later tests in the same
    // process use the font made by the first.
    if (!resources.GetFont("arial normal"))
    {
        std::string dir = MakeTempDir("font");
        if (WriteTestFontAtlas(dir + "/test.tga", dir + "/test.csv"))
        {
            std::shared_ptr<Texture> atlas = Texture::LoadTexture2D(dir + "/test.tga", 0x2, GL_BGRA, GL_RGBA);
            std::shared_ptr<Font> font = Font::Create(atlas, dir + "/test.csv");
            // On failure nothing is registered. BuildGeometryRunsOnlyOnce and the frame-rate test
            // look the font up again and skip themselves when it is absent.
            if (font)
                resources.AddFont("arial normal", font);
        }
    }
    // The cast makes a shader of another type under this name count as absent too, since the text
    // code needs a TextShader.
    if (!std::dynamic_pointer_cast<TextShader>(ResourceManager::GetInstance().GetShader("text")))
    {
        std::shared_ptr<TextShader> shader =
            Shader::LoadFromFiles<TextShader>(DataDir() + "/shader/text.vert", DataDir() + "/shader/text.frag");
        if (shader)
            resources.AddShader("text", shader);
    }
}

// An RGBA frame read back from the bound frame buffer, bottom row first.
struct Frame
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    // Takes y from the top, while the rows are stored bottom first. In a 200 x 100 frame At(100,
    // 84) is row 100 - 1 - 84 = 15 from the bottom, and so starts at byte 4 * (15 * 200 + 100) =
    // 12400. The coordinates are not checked, so they must lie inside the frame.
    const unsigned char* At(int x, int yFromTop) const { return &rgba[4 * ((height - 1 - yFromTop) * width + x)]; }
};

// Reads from whatever frame buffer is bound, so it must be called before the render target is
// unbound.
Frame ReadFrame(int width, int height)
{
    Frame frame;
    frame.width = width;
    frame.height = height;
    // Starting with size_t makes the whole product size_t, so large frames do not overflow int.
    frame.rgba.resize(size_t(4) * width * height);
    // Rows are packed without padding, which the index sums in At and SavePng rely on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
    return frame;
}

// Writes 24 bits per pixel, so alpha is dropped. Returns false when the image cannot be allocated
// or saved.
bool SavePng(const Frame& frame, const std::string& path)
{
    FIBITMAP* image = FreeImage_Allocate(frame.width, frame.height, 24);
    if (image == nullptr)
        return false;
    for (int y = 0; y < frame.height; ++y)
    {
        BYTE* row = FreeImage_GetScanLine(image, y); // row 0 is the bottom one, as GL reads
        for (int x = 0; x < frame.width; ++x)
        {
            const unsigned char* p = &frame.rgba[4 * (y * frame.width + x)];
            // FreeImage's channel order depends on the platform, so the FI_RGBA offsets are used
            // instead of fixed positions.
            row[3 * x + FI_RGBA_RED] = p[0];
            row[3 * x + FI_RGBA_GREEN] = p[1];
            row[3 * x + FI_RGBA_BLUE] = p[2];
        }
    }
    bool saved = FreeImage_Save(FIF_PNG, image, path.c_str()) != 0;
    // The bitmap belongs to the caller of FreeImage_Allocate and is released whether or not the
    // save worked.
    FreeImage_Unload(image);
    return saved;
}

/// Writes the frame to $TAV_SHOT_DIR/name.png when that variable is set (to look at it).
void DumpIfAsked(const Frame& frame, const std::string& name)
{
    const char* dir = std::getenv("TAV_SHOT_DIR");
    // A variable that is set but empty counts as not set.
    if (dir && *dir)
    {
        EXPECT_TRUE(SavePng(frame, std::string(dir) + "/" + name + ".png"));
    }
}

class TextGLTest : public GLTest
{
};

TEST_F(TextGLTest, EmptyTextBuildsEmptyBuffersAndIsBuilt)
{
    // White space gives no glyph to lay out, so the build gets by with a null font. It still has
    // to make a vertex array and mark the text as built.
    Text text(" \t\n ", nullptr);
    text.BuildGeometry();
    EXPECT_TRUE(text.IsBuilt());
    EXPECT_NE(text.GetVertexArray(), 0u);
    EXPECT_EQ(text.GetIndexCount(), 0);
}

TEST_F(TextGLTest, BuildUploadsTheLaidOutListsOnce)
{
    Text text("AB", nullptr);
    Text::GlyphSource glyphs;
    // These functions stand in for a font, so the layout can be checked without an atlas. The
    // texture coordinate depends on the character: 'A' (65) gives u = 65 / 256.
    glyphs.width = [](char) { return 0.5f; };
    glyphs.texCoord = [](char c) { return glm::vec2(float(c) / 256.0f, 0.5f); };
    glyphs.cellSize = 0.0625f;
    text.LayoutGeometry(glyphs);
    // The upload sends the lists that LayoutGeometry has just filled, so the order of the two
    // calls matters.
    text.UploadGeometry();
    GLuint vao = text.GetVertexArray();
    ASSERT_NE(vao, 0u);

    glBindVertexArray(vao);
    GLint positions = 0, texCoords = 0, indices = 0;
    // A vertex array remembers the buffer behind each attribute, which gives access to names that
    // are read here from GL alone: attribute 0 holds positions, attribute 1 texture coordinates.
    glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &positions);
    glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &texCoords);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &indices);
    glBindVertexArray(0);
    ASSERT_NE(positions, 0);
    // Two letters of two triangles each make 2 * 6 = 12 vertices. A vec3 takes 12 bytes, a vec2
    // takes 8 and a 16-bit index takes 2, so the three buffers hold 144, 96 and 24 bytes.
    EXPECT_EQ(BufferSize(GL_ARRAY_BUFFER, positions), 12 * 12);
    EXPECT_EQ(BufferSize(GL_ARRAY_BUFFER, texCoords), 12 * 8);
    // The element buffer target is part of the vertex array's state, so an array is bound again
    // while the index buffer is examined.
    glBindVertexArray(vao);
    EXPECT_EQ(BufferSize(GL_ELEMENT_ARRAY_BUFFER, indices), 12 * 2);
    std::vector<uint16_t> read = ReadBuffer<uint16_t>(GL_ELEMENT_ARRAY_BUFFER, indices, 12);
    glBindVertexArray(0);
    // The indices simply count up: triangles share no vertices, and a letter's two common corners
    // are stored twice.
    for (uint16_t i = 0; i < 12; ++i)
        EXPECT_EQ(read[i], i);
    std::vector<glm::vec3> p = ReadBuffer<glm::vec3>(GL_ARRAY_BUFFER, positions, 12);
    EXPECT_EQ(std::memcmp(p.data(), text.GetPositions().data(), 12 * sizeof(glm::vec3)), 0);
}

TEST_F(TextGLTest, SecondUploadDeletesTheNamesOfTheFirst)
{
    Text text("AB", nullptr);
    Text::GlyphSource glyphs;
    glyphs.width = [](char) { return 0.5f; };
    glyphs.texCoord = [](char) { return glm::vec2(0.0f); };
    glyphs.cellSize = 0.0625f;
    text.LayoutGeometry(glyphs);

    // The names the vertex array holds: its array buffers and its element buffer.
    auto namesOf = [](GLuint vao)
    {
        GLint positions = 0, texCoords = 0, indices = 0;
        glBindVertexArray(vao);
        glGetVertexAttribiv(0, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &positions);
        glGetVertexAttribiv(1, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &texCoords);
        // Must be read before the array is unbound, because the element buffer binding goes with
        // it.
        glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &indices);
        glBindVertexArray(0);
        return std::vector<GLuint>{GLuint(positions), GLuint(texCoords), GLuint(indices)};
    };
    text.UploadGeometry();
    const GLuint firstArray = text.GetVertexArray();
    // The names are collected before the second upload, since the first vertex array may no longer
    // exist after it.
    const std::vector<GLuint> firstBuffers = namesOf(firstArray);
    text.UploadGeometry();
    const GLuint secondArray = text.GetVertexArray();
    const std::vector<GLuint> secondBuffers = namesOf(secondArray);
    ASSERT_NE(secondArray, 0u);

    // A name of the first upload is either gone or handed out again to the second: never left
    // alive beside it.
    const std::set<GLuint> reused(secondBuffers.begin(), secondBuffers.end());
    EXPECT_TRUE(firstArray == secondArray || !glIsVertexArray(firstArray)) << firstArray;
    for (GLuint buffer : firstBuffers)
    {
        // glIsBuffer(0) is false, so a missing buffer would pass the next check without having
        // tested anything.
        ASSERT_NE(buffer, 0u);
        EXPECT_TRUE(reused.count(buffer) > 0 || !glIsBuffer(buffer)) << "buffer " << buffer;
    }
    EXPECT_EQ(text.GetIndexCount(), 12);
}

TEST_F(TextGLTest, BuildGeometryRunsOnlyOnce)
{
    RegisterTextAssets();
    std::shared_ptr<Font> font = ResourceManager::GetInstance().GetFont("arial normal");
    if (!font)
        GTEST_SKIP() << "the font fixture could not be made";
    Text text("12", font);
    text.BuildGeometry();
    GLuint vao = text.GetVertexArray();
    // The second call must find the text already built and leave its vertex array and its 2 * 6
    // indices alone.
    text.BuildGeometry();
    EXPECT_EQ(text.GetVertexArray(), vao);
    EXPECT_EQ(text.GetIndexCount(), 12);
}

class DustGLTest : public GLTest
{
};

TEST_F(DustGLTest, EmptyAndLargestSystems)
{
    // Zero particles is a valid count: the objects are still created, with a vertex buffer of 0
    // bytes.
    DustParticleSystem empty(0);
    empty.CreateBuffers();
    EXPECT_NE(empty.GetVertexArray(), 0u);
    EXPECT_EQ(BufferSize(GL_ARRAY_BUFFER, empty.GetVertexBuffer()), 0);

    DustParticleSystem largest(DustParticleSystem::MAX_COUNT);
    largest.RandomizeX(-1.0f, 1.0f, DustParticleSystem::Distribution_Uniform);
    largest.CreateBuffers();
    // Each particle takes 20 bytes, so the largest system fills 65535 * 20 = 1310700 bytes. Its
    // highest index is 65534, which still fits the 16-bit index type.
    EXPECT_EQ(BufferSize(GL_ARRAY_BUFFER, largest.GetVertexBuffer()), 65535 * 20);
    // Reading through the element buffer target needs a bound vertex array. ReadBuffer leaves that
    // array without its index buffer, which does no harm here because nothing is drawn from it.
    glBindVertexArray(largest.GetVertexArray());
    std::vector<uint16_t> indices =
        ReadBuffer<uint16_t>(GL_ELEMENT_ARRAY_BUFFER, largest.GetIndexBuffer(), DustParticleSystem::MAX_COUNT);
    glBindVertexArray(0);
    // ASSERT ends the test at the first wrong index instead of reporting up to 65535 failures.
    for (uint32_t i = 0; i < DustParticleSystem::MAX_COUNT; ++i)
        ASSERT_EQ(indices[i], i);
    std::vector<DustParticle> particles =
        ReadBuffer<DustParticle>(GL_ARRAY_BUFFER, largest.GetVertexBuffer(), DustParticleSystem::MAX_COUNT);
    EXPECT_EQ(std::memcmp(particles.data(), largest.GetParticles().data(), particles.size() * 20), 0);
}

TEST_F(DustGLTest, DeleteTwiceAndRecreate)
{
    DustParticleSystem dust(16);
    dust.CreateBuffers();
    GLuint vertexBuffer = dust.GetVertexBuffer();
    EXPECT_TRUE(glIsBuffer(vertexBuffer));
    dust.CreateBuffers(); // replaces the old objects
    EXPECT_NE(dust.GetVertexArray(), 0u);
    dust.DeleteBuffers();
    EXPECT_EQ(dust.GetVertexArray(), 0u);
    EXPECT_EQ(dust.GetVertexBuffer(), 0u);
    EXPECT_EQ(dust.GetIndexBuffer(), 0u);
    // All names are 0 by now, so this call checks that deleting a second time runs through.
    dust.DeleteBuffers();
}

TEST_F(DustGLTest, MoveLeavesTheSourceEmpty)
{
    DustParticleSystem dust(8);
    dust.CreateBuffers();
    GLuint vao = dust.GetVertexArray();
    DustParticleSystem moved(std::move(dust));
    // The move hands over the GL names. If the source kept its own, two objects would own the same
    // vertex array, hence the checks for 0 on the source.
    EXPECT_EQ(moved.GetVertexArray(), vao);
    EXPECT_EQ(moved.GetCount(), 8u);
    EXPECT_EQ(dust.GetVertexArray(), 0u);
    EXPECT_EQ(dust.GetCount(), 0u);
    DustParticleSystem other(2);
    other = std::move(moved);
    EXPECT_EQ(other.GetVertexArray(), vao);
    // The vertex array has passed through a move construction and a move assignment, and must
    // still exist under the same name.
    EXPECT_TRUE(glIsVertexArray(vao));
}

class SmokeGLTest : public GLTest
{
};

TEST_F(SmokeGLTest, UpdateRewritesTheWholeVertexBuffer)
{
    SmokeParticleSystem smoke(0.4f, 2.5f, 40, 0.5f, 7.5f, 9.0f);
    // The clock is set to the first t of the loop below before the particles are initialised.
    smoke.m_time = 3.0f;
    smoke.InitParticles();
    smoke.CreateBuffers();
    ASSERT_NE(smoke.GetVertexBuffer(), 0u);
    // 40 vertices of 24 bytes each, one vertex per particle.
    EXPECT_EQ(BufferSize(GL_ARRAY_BUFFER, smoke.GetVertexBuffer()), 40 * 24);
    // Runs four updates, at 3.0, 3.25, 3.5 and 3.75. The step 0.25 is exact in binary, so rounding
    // cannot add or drop a pass.
    for (float t = 3.0f; t < 4.0f; t += 0.25f)
    {
        smoke.Update(t, glm::vec3(0.0f, 2.0f, 20.0f));
        std::vector<SmokeParticleSystem::Vertex> read =
            ReadBuffer<SmokeParticleSystem::Vertex>(GL_ARRAY_BUFFER, smoke.GetVertexBuffer(), 40);
        // Compares all 960 bytes after each update, so a vertex that was changed in memory but not
        // sent to GL shows up at once.
        EXPECT_EQ(std::memcmp(read.data(), smoke.GetVertices().data(), 40 * 24), 0) << t;
    }
    smoke.DeleteBuffers();
    EXPECT_EQ(smoke.GetVertexArray(), 0u);
    EXPECT_EQ(smoke.GetVertexBuffer(), 0u);
    EXPECT_EQ(smoke.GetIndexBuffer(), 0u);
}

class DebugTextureGLTest : public GLTest
{
};

TEST_F(DebugTextureGLTest, ShowsTheTextureInItsRectangleAndLeavesDepthTestOn)
{
    UseScreenSize();
    std::shared_ptr<DebugTextureShader> shader = Shader::LoadFromFiles<DebugTextureShader>(
        DataDir() + "/shader/DebugTexture.vert", DataDir() + "/shader/DebugTexture.frag");
    ASSERT_TRUE(shader);

    // A red source texture and a black target of 200 x 100 pixels.
    std::unique_ptr<RenderTexture> source(RenderTexture::GenerateColorOnly(GL_RGBA8, 16, 16));
    std::unique_ptr<RenderTexture> target(RenderTexture::GenerateColorOnly(GL_RGBA8, 200, 100));
    ASSERT_TRUE(source && target);
    source->Bind();
    glViewport(0, 0, 16, 16);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    target->Bind();
    glViewport(0, 0, 200, 100);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The last four numbers are left, right, bottom and top as fractions of the target: 0.35 * 200
    // = 70, 0.65 * 200 = 130, 0 and 0.3 * 100 = 30 pixels.
    std::unique_ptr<DebugTextureComponent> view(
        DebugTextureComponent::Create(source->GetColorTexture(), shader, 5, 0, 0.35f, 0.65f, 0.0f, 0.3f));
    // Switched off beforehand, so that finding the test enabled afterwards proves that Draw
    // enabled it.
    glDisable(GL_DEPTH_TEST);
    view->Draw(GameTime());
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    Frame frame = ReadFrame(200, 100);
    target->Unbind();
    glViewport(0, 0, SCREEN_W, SCREEN_H);

    // Inside x 70..130, y (from the bottom) 0..30: red; outside: black.
    const unsigned char* inside = frame.At(100, 100 - 1 - 15);
    const unsigned char* left = frame.At(50, 100 - 1 - 15);
    const unsigned char* above = frame.At(100, 100 - 1 - 50);
    EXPECT_GT(inside[0], 200);
    EXPECT_LT(inside[1], 30);
    EXPECT_LT(left[0], 30);
    EXPECT_LT(above[0], 30);

    // Texture 0 draws the quad with no texture bound and raises no error.
    view->SetTexture(0);
    view->Draw(GameTime());
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

class FPSDisplayGLTest : public GLTest
{
};

// A running frame of the loop with only the frame-rate display: the number must be readable in
// the top-left corner and nothing else drawn.
TEST_F(FPSDisplayGLTest, NumberIsVisibleInTheTopLeftCorner)
{
    UseScreenSize();
    RegisterTextAssets();
    if (!ResourceManager::GetInstance().GetFont("arial normal"))
        GTEST_SKIP() << "the font fixture could not be made";

    DerEngine engine{std::vector<std::unique_ptr<DemoScene>>()};
    FPSDisplay fps;
    engine.AddComponent(&fps, 500, 500);

    std::unique_ptr<RenderTexture> target(RenderTexture::GenerateColorOnly(GL_SRGB8_ALPHA8, SCREEN_W, SCREEN_H));
    ASSERT_TRUE(target);
    GameTime time;
    Frame frame;
    // Sixty steps of 1/60 second add up to one second, for which the display must show "60".
    for (int k = 1; k <= 60; ++k)
    {
        time.elapsed = k / 60.0;
        time.delta = 1.0 / 60.0;
        time.previousElapsed = time.elapsed;
        target->Bind();
        glViewport(0, 0, SCREEN_W, SCREEN_H);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        engine.UpdateComponents(time);
        engine.DrawComponents(time);
        // Only the last frame is examined, and it has to be read before the target is unbound
        // below.
        if (k == 60)
            frame = ReadFrame(SCREEN_W, SCREEN_H);
        target->Unbind();
    }
    // The engine holds a plain pointer to fps, and fps is destroyed before the engine because it
    // was declared later. It must therefore be taken out by hand.
    engine.RemoveComponent(&fps);
    EXPECT_EQ(fps.GetShownString(), "60");
    DumpIfAsked(frame, "effects-fps-display");

    // The limits start inside out, so the first bright pixel sets all four. With no bright pixel
    // at all minX stays 1280 and maxX 0, and the extent checks at the end fail.
    int inCorner = 0, elsewhere = 0, minX = SCREEN_W, maxX = 0, minY = SCREEN_H, maxY = 0;
    for (int y = 0; y < SCREEN_H; ++y)
    {
        for (int x = 0; x < SCREEN_W; ++x)
        {
            const unsigned char* p = frame.At(x, y);
            // Pixels less than half bright count as background, which also leaves out the faint
            // edges of the digits.
            if (p[0] < 128)
                continue;
            EXPECT_EQ(p[0], p[2]); // white text: no tint
            if (x < 120 && y < 70)
                ++inCorner;
            else
                ++elsewhere;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    EXPECT_GT(inCorner, 150);
    EXPECT_EQ(elsewhere, 0);
    // Inside the picture, not touching its edges: a line of two digits about 36 pixels high.
    EXPECT_GT(minX, 0);
    EXPECT_GT(minY, 0);
    EXPECT_GT(maxY - minY, 15);
    EXPECT_GT(maxX - minX, 20);
}

class MuzzleFlashGLTest : public GLTest
{
};

TEST_F(MuzzleFlashGLTest, AdditiveFlashFadesAndRestoresTheState)
{
    UseScreenSize();
    ResourceManager& resources = ResourceManager::GetInstance();
    if (!std::dynamic_pointer_cast<ScreenPlaneShader>(resources.GetShader("screen plane")))
        resources.AddShader("screen plane",
                            Shader::LoadFromFiles<ScreenPlaneShader>(DataDir() + "/shader/screenPlane.vert",
                                                                     DataDir() + "/shader/screenPlane.frag"));
    // A white sprite as its texture.
    std::string dir = MakeTempDir("muzzle");
    FIBITMAP* image = FreeImage_Allocate(8, 8, 32);
    ASSERT_NE(image, nullptr);
    // Fills all four channels, alpha included, so brightness in the picture comes from the fade
    // and not from the sprite.
    for (unsigned y = 0; y < 8; ++y)
        std::memset(FreeImage_GetScanLine(image, y), 0xFF, 8 * 4);
    ASSERT_TRUE(FreeImage_Save(FIF_TARGA, image, (dir + "/flash.tga").c_str()));
    FreeImage_Unload(image);
    resources.AddTexture("effects test flash", Texture::LoadTexture2D(dir + "/flash.tga", 0x2, GL_BGRA, GL_RGBA));
    ASSERT_TRUE(resources.GetTexture("effects test flash"));

    MuzzleFlash flash(0.18, "effects test flash");
    flash.SetScale(0.5f);
    Camera camera;
    camera.SetPosition(glm::vec3(0.0f, 0.0f, 3.0f));
    camera.SetPerspectiveProjection(60.0f, 1.0f, 1.0f, 10.0f);

    std::unique_ptr<RenderTexture> target(RenderTexture::GenerateColorOnly(GL_RGBA8, 64, 64));
    ASSERT_TRUE(target);
    // The second draw comes 0.135 s into a flash of 0.18 s: 0.135 / 0.18 = 0.75 has passed and a
    // quarter is left, so the expected brightness is 255 * 0.25, about 64.
    const double times[] = {1.0, 1.0 + 0.135};
    const int expected[] = {255, 64};
    for (int i = 0; i < 2; ++i)
    {
        target->Bind();
        glViewport(0, 0, 64, 64);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_BLEND); // whatever it was before, it is off after the draw
        // Set to the opposite of what is expected after the draw, so the check below cannot pass
        // by chance.
        glDisable(GL_CULL_FACE);
        GameTime time;
        time.elapsed = times[i];
        flash.Draw(&camera, time);
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        Frame frame = ReadFrame(64, 64);
        target->Unbind();
        EXPECT_NEAR(frame.At(32, 32)[0], expected[i], 2) << times[i];
        // At scale 0.5 the sprite does not reach the corner, which must keep the black of the
        // clear.
        EXPECT_LT(frame.At(1, 1)[0], 5);
    }
    // Additive: the flash adds to what is there.
    target->Bind();
    // The grey background is 0.25 * 255, about 64. The flash at the same moment as before adds
    // another 64, which gives the 128 tested below; plain replacement would give 64.
    glClearColor(0.25f, 0.25f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GameTime time;
    time.elapsed = 1.0 + 0.135;
    flash.Draw(&camera, time);
    Frame twice = ReadFrame(64, 64);
    target->Unbind();
    EXPECT_NEAR(twice.At(32, 32)[0], 128, 3);

    // Without its texture the flash is not drawn at all.
    {
        LogCapture log;
        MuzzleFlash missing(0.18, "no such texture");
        missing.Draw(&camera, time);
        // The draw took place at 1.135, so a time still at 0.0 shows that it returned before
        // recording a flash.
        EXPECT_EQ(missing.GetLastFlashTime(), 0.0);
    }
    glViewport(0, 0, SCREEN_W, SCREEN_H);
}

// The shaders and the font the editor fetches, as the catalogue registers them.
void RegisterEditorAssets()
{
    RegisterTextAssets();
    ResourceManager& resources = ResourceManager::GetInstance();
    const std::string s = DataDir() + "/shader/";
    if (!std::dynamic_pointer_cast<DebugTextureShader>(resources.GetShader("debugTexture")))
        resources.AddShader("debugTexture", Shader::LoadFromFiles<DebugTextureShader>(s + "DebugTexture.vert",
                                                                                      s + "DebugTexture.frag"));
    if (!std::dynamic_pointer_cast<SimpleColorShader>(resources.GetShader("simpleColor")))
        resources.AddShader("simpleColor",
                            Shader::LoadFromFiles<SimpleColorShader>(s + "simpleColor.vert", s + "simpleColor.frag"));
    if (!std::dynamic_pointer_cast<CoordinateCrossShader>(resources.GetShader("coordinate cross")))
        resources.AddShader("coordinate cross",
                            Shader::LoadFromFiles<CoordinateCrossShader>(
                                s + "coordinateCross.vert", s + "coordinateCross.frag", s + "coordinateCross.geom"));
}

// Plays scripted keys to an editor attached to an engine without scenes. The key source answers
// from m_held, m_input polls it, and m_editor reacts in its update.
class EditorGLTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // The base class may skip the test when there is no usable context, but that does not end
        // this function, so it returns by itself before touching GL.
        if (IsSkipped())
            return;
        UseScreenSize();
        RegisterEditorAssets();
        // The function captures this fixture, so TearDown has to replace it before the fixture is
        // destroyed.
        Window::SetKeySource([this](int key) { return m_held.count(key) ? GLFW_PRESS : GLFW_RELEASE; });
        GlobalRegistry::GetInstance().AddPointer(REGISTRY_KEY_INPUT, &m_input);
        // Adding the editor makes it set up its views, so its shaders and font must already be
        // registered.
        m_engine.AddComponent(&m_editor, EditorComponent::UPDATE_ORDER, EditorComponent::DRAW_ORDER);
    }
    void TearDown() override
    {
        // A skipped test returned early from SetUp and has nothing to undo.
        if (!IsSkipped())
        {
            m_engine.RemoveComponent(&m_editor);
            GlobalRegistry::GetInstance().RemovePointer(REGISTRY_KEY_INPUT);
            Window::SetKeySource(nullptr);
        }
        GLTest::TearDown();
    }
    // Advances the clock by one step without drawing. Inside this class the method hides the
    // struct of the same name, which is why the label test writes ::tav::Frame.
    void Frame(double delta = 0.02)
    {
        m_time.delta = delta;
        m_time.elapsed += delta;
        m_time.previousElapsed = m_time.elapsed;
        // Input is polled first, so the editor sees the keys of this very frame.
        m_input.Update(m_time);
        m_editor.Update(m_time);
    }
    // Holds all the keys down together for one frame and releases them for the next. The release
    // matters: without it a second Press of the same key would look like a key still held, not a
    // new stroke.
    void Press(std::initializer_list<int> keys)
    {
        m_held.insert(keys);
        Frame();
        m_held.clear();
        Frame();
    }

    std::set<int> m_held;
    InputHelper m_input;
    EditorComponent m_editor;
    // Declared after m_editor and so destroyed before it; TearDown has already detached the editor
    // by then.
    DerEngine m_engine{std::vector<std::unique_ptr<DemoScene>>()};
    GameTime m_time;
};

TEST_F(EditorGLTest, InitializeAddsTwoDisabledViewsOfItsDepthTarget)
{
    DebugTextureComponent* cameraView = m_editor.GetCameraDepthView();
    DebugTextureComponent* shadowView = m_editor.GetShadowMapView();
    ASSERT_NE(cameraView, nullptr);
    ASSERT_NE(shadowView, nullptr);
    EXPECT_FALSE(cameraView->m_enabled);
    EXPECT_FALSE(shadowView->m_enabled);
    RenderTexture* target = m_editor.GetViewTexture();
    ASSERT_NE(target, nullptr);
    // The target has depth only: its colour texture is 0. The camera view shows that depth from
    // the start, while the shadow view has no texture until a spotlight is selected.
    EXPECT_EQ(target->GetWidth(), 256);
    EXPECT_EQ(target->GetColorTexture(), 0u);
    EXPECT_NE(target->GetDepthTexture(), 0u);
    EXPECT_EQ(cameraView->GetTexture(), target->GetDepthTexture());
    EXPECT_EQ(shadowView->GetTexture(), 0u);
    EXPECT_EQ(cameraView->GetColorChannel(), 4);

    int views = 0;
    // The map's key is the draw order. The count shows that each view is registered for drawing
    // exactly once.
    for (const auto& entry : m_engine.DrawMap())
    {
        if (entry.second == cameraView || entry.second == shadowView)
        {
            EXPECT_EQ(entry.first, 110u);
            ++views;
        }
    }
    EXPECT_EQ(views, 2);
}

TEST_F(EditorGLTest, SelectionSwitchesTheViewsAndDrawLeavesTheDefaultState)
{
    Camera camera;
    camera.SetName("scripted camera");
    camera.SetPosition(glm::vec3(0.0f, 2.0f, 10.0f));
    camera.SetPerspectiveProjection(60.0f, 1.7777778f, 2.0f, 150.0f);
    Spotlight spot(1.0f, 1.0f, 0.02f, 0.001f, 0.96f, 0.02f);
    // The light needs its shadow camera before it is selected, because the shadow view takes its
    // texture from there.
    spot.CreateShadowCamera(128, 128);
    GameObject plain;
    plain.SetName("plain");
    m_editor.AddEditableObject(&camera);
    m_editor.AddEditableObject(&spot);
    m_editor.AddEditableObject(&plain);

    Camera freeCamera;
    freeCamera.SetPerspectiveProjection(60.0f, 1.7777778f, 2.0f, 150.0f);
    freeCamera.SetPosition(glm::vec3(0.0f, 0.0f, 5.0f));
    // The registry keeps a pointer to this local camera, so the entry is removed again at the end
    // of the test.
    GlobalRegistry::GetInstance().AddGameObject(REGISTRY_KEY_CAMERA, &freeCamera);

    struct Step
    {
        GameObject* selected;
        bool cameraView, shadowView;
    };
    // Tab walks through the objects in the order they were added: a camera turns on the depth
    // view, a spotlight the shadow view, a plain object neither.
    const Step steps[] = {{&camera, true, false}, {&spot, false, true}, {&plain, false, false}};
    for (const Step& step : steps)
    {
        Press({GLFW_KEY_TAB});
        ASSERT_EQ(m_editor.GetSelectedObject(), step.selected);
        EXPECT_EQ(m_editor.GetCameraDepthView()->m_enabled, step.cameraView) << step.selected->m_name;
        EXPECT_EQ(m_editor.GetShadowMapView()->m_enabled, step.shadowView) << step.selected->m_name;
        if (step.selected == &spot)
        {
            EXPECT_EQ(m_editor.GetShadowMapView()->GetTexture(), spot.GetShadowCamera(0)->GetDepthTexture());
        }

        // Blending and the depth test are put into the wrong state on purpose, so the checks show
        // that drawing sets them itself.
        glEnable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        m_editor.Draw(m_time);
        m_engine.DrawComponents(m_time); // the enabled view draws too
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
        GLboolean depthMask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        EXPECT_TRUE(depthMask);
        // Starts at -1 because 0 is the expected answer, the default frame buffer; a failed query
        // must not look like it.
        GLint frameBuffer = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frameBuffer);
        EXPECT_EQ(frameBuffer, 0);
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        // On this step the 256-pixel depth target is in use, so a viewport left at that size would
        // be caught here.
        if (step.selected == &camera)
        {
            EXPECT_EQ(viewport[2], SCREEN_W);
            EXPECT_EQ(viewport[3], SCREEN_H);
        }
    }
    GlobalRegistry::GetInstance().RemoveGameObject(REGISTRY_KEY_CAMERA);
    glViewport(0, 0, SCREEN_W, SCREEN_H);
}

TEST_F(EditorGLTest, LeftCtrlAndCCopiesTheTransformTheRightCtrlDoesNot)
{
    Camera camera;
    camera.SetName("demo camera");
    camera.SetPosition(glm::vec3(1.5f, -2.0f, 3.25f));
    camera.SetOrthogonalProjection(-30.0f, 30.0f, 15.0f, -15.0f, 5.0f, 200.0f);
    m_editor.AddEditableObject(&camera);
    Press({GLFW_KEY_TAB});
    ASSERT_EQ(m_editor.GetSelectedObject(), &camera);

    // A marker text: as long as it can be read back, nothing was copied.
    Window::SetClipboardString("before");
    // GLFW gives letter keys their upper-case ASCII code, so 'C' serves as the key. Neither the
    // right Ctrl with C nor C alone may copy.
    Press({GLFW_KEY_RCTRL, 'C'});
    EXPECT_EQ(Window::GetClipboardString(), "before");
    Press({'C'});
    EXPECT_EQ(Window::GetClipboardString(), "before");
    Press({GLFW_KEY_LCTRL, 'C'});
    // The expected text comes from the editor's own ClipboardText, so this checks the key handling
    // and not the format of the text.
    EXPECT_EQ(Window::GetClipboardString(), EditorComponent::ClipboardText(camera));
}

TEST_F(EditorGLTest, LabelsShowTheSelectedObjectAtTheBottomRight)
{
    GameObject crate;
    crate.SetName("crate");
    crate.SetPosition(glm::vec3(1.0f, 2.0f, 3.0f));
    m_editor.AddEditableObject(&crate);
    Press({GLFW_KEY_TAB});
    ASSERT_EQ(m_editor.GetSelectedObject(), &crate);

    std::unique_ptr<RenderTexture> target(RenderTexture::GenerateColorOnly(GL_SRGB8_ALPHA8, SCREEN_W, SCREEN_H));
    ASSERT_TRUE(target);
    target->Bind();
    glViewport(0, 0, SCREEN_W, SCREEN_H);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Only the editor draws here, not the whole engine, so every lit pixel belongs to its labels.
    m_editor.Draw(m_time);
    ::tav::Frame frame = ReadFrame(SCREEN_W, SCREEN_H);
    target->Unbind();
    DumpIfAsked(frame, "effects-editor-labels");

    // Screen positions run from -1 to 1: x 0.4 becomes (0.4 + 1) / 2 * 1280 = 896 and y -0.5
    // becomes (1 + 0.5) / 2 * 720 = 540 from the top. The limits below allow about five pixels of
    // slack.
    int name = 0, white = 0, outside = 0;
    for (int y = 0; y < SCREEN_H; ++y)
    {
        for (int x = 0; x < SCREEN_W; ++x)
        {
            const unsigned char* p = frame.At(x, y);
            // Both label colours are strong in red and green, so a pixel weak in both is
            // background. Blue then tells the name from the white lines.
            if (p[0] < 100 && p[1] < 100)
                continue;
            // Labels start at x 0.4 and y -0.5 of the screen: right of 896 px, below 540 px.
            if (x < 890 || y < 535)
                ++outside;
            else if (p[2] < 80)
                ++name; // the name is yellow-green
            else
                ++white;
        }
    }
    EXPECT_GT(name, 50);
    EXPECT_GT(white, 200);
    EXPECT_EQ(outside, 0);
}

TEST_F(EditorGLTest, FinalizeRemovesTheViews)
{
    m_engine.RemoveComponent(&m_editor);
    EXPECT_EQ(m_editor.GetCameraDepthView(), nullptr);
    EXPECT_EQ(m_editor.GetShadowMapView(), nullptr);
    EXPECT_EQ(m_editor.GetViewTexture(), nullptr);
    // The fixture adds nothing else to the engine, so an empty map means that the editor and both
    // its views are gone.
    EXPECT_EQ(m_engine.DrawMap().size(), 0u);
    // Added back because TearDown removes the editor once more and expects to find it attached.
    m_engine.AddComponent(&m_editor, EditorComponent::UPDATE_ORDER, EditorComponent::DRAW_ORDER);
}

} // namespace
} // namespace tav
