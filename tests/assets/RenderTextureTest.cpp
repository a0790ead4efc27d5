/*
 * Checks RenderTexture against a live GL context: what its factories create, how binding changes
 * GL state, how clearing fills a target, and who deletes the GL objects. Most tests build a small
 * target through a factory, drive it with Bind, Clear and Unbind, then read pixels or object names
 * back from GL. LogCapture supplies a second view, because the factories report each attachment
 * step in the log. Context state such as the viewport outlives a test, so tests that change it set
 * it back at their end. The clear texture tests add a fixture that registers a cube texture in
 * ResourceManager, where a render texture finds it by name.
 */
#include "assets/RenderTexture.h"
#include "assets/ResourceManager.h"
#include "assets/Texture.h"
#include "engine/LogCapture.h"
#include "tests/assets/TestImages.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TestPaths.h"

#include <GL/glew.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace tav
{
namespace
{

using RenderTexturePtr = std::unique_ptr<RenderTexture>;

GLint BoundFrameBuffer()
{
    // Frame buffer names are not negative, so if the query wrote nothing, -1 would match neither 0
    // nor a target's name.
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    return bound;
}

// Reads from whichever frame buffer is bound, so a caller must bind the target first. GL writes
// four bytes straight into the struct, which relies on TestPixel being laid out as red, green,
// blue, alpha bytes.
TestPixel ReadPixel(int x, int y)
{
    TestPixel pixel{0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    return pixel;
}

/// The frame buffer name that a completeness line names.
GLuint FrameBufferOfLine(const std::string& line)
{
    // Zero stays as the answer when the line has no such mark or no digits after it. GL never
    // generates 0 as a frame buffer name, so callers can take it as "not found".
    unsigned name = 0;
    std::string::size_type open = line.find("RenderTexture[");
    // Scanning starts at the mark, not at the line's start, so the log level in front does not
    // matter: "INFO:    RenderTexture[7] after..." gives 7.
    if (open != std::string::npos)
        std::sscanf(line.c_str() + open, "RenderTexture[%u]", &name);
    return name;
}

class RenderTextureTest : public GLTest
{
protected:
    void TearDown() override
    {
        // The manager is a singleton, so textures left in it would reach the next test. They go
        // before the base teardown because dropping a last reference deletes a GL texture, which
        // needs a current context.
        ResourceManager::GetInstance().ClearTextures();
        GLTest::TearDown();
    }
};

TEST_F(RenderTextureTest, EveryFactoryLeavesFrameBufferZeroBoundAndSRGBOn)
{
    // One row per factory. A format of 0 means the target reports none, and labels holds the end
    // of each expected log line in the order of the attachment steps.
    struct Case
    {
        const char* name;
        std::function<RenderTexture*()> make;
        TextureKind kind;
        GLenum colorFormat;
        GLenum depthFormat;
        bool colorTexture, depthTexture, renderBuffer;
        std::vector<std::string> labels;
    };
    // The colour-only row expects a render buffer but neither a depth texture nor a depth format,
    // since its depth and stencil live in that render buffer. The cube row has two labels where
    // the others have three.
    const Case cases[] = {
        {"color only", [] { return RenderTexture::GenerateColorOnly(GL_SRGB, 1024, 512); }, TextureKind_2D, GL_SRGB,
         0, true, false, true,
         {"after attaching color component", "after attaching depth RenderBuffer",
          "after attaching stencil RenderBuffer"}},
        // Whatever depth format is asked for, the texture is packed depth-stencil.
        {"depth only", [] { return RenderTexture::GenerateDepthOnly(GL_DEPTH_COMPONENT, 256, 128); }, TextureKind_2D,
         0, GL_DEPTH_COMPONENT, false, true, false,
         {"after attaching depth component", "after attaching stencil component",
          "after not using any Color Component"}},
        {"color depth", [] { return RenderTexture::GenerateColorDepth(GL_RGBA32F, 64, 32); }, TextureKind_2D,
         GL_RGBA32F, GL_DEPTH_STENCIL, true, true, false,
         {"after attaching color component", "after attaching depth component", "after attaching stencil component"}},
        {"cube", [] { return RenderTexture::GenerateCubeMapColorAndDepth(32, 32); }, TextureKind_CubeMap, GL_SRGB,
         GL_DEPTH_STENCIL, true, true, false, {"after attaching depth component", "AttachCubeMapColorComponent"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Conversion is switched off beforehand so that finding it on afterwards proves the
        // factory enabled it, not that it was on already.
        glDisable(GL_FRAMEBUFFER_SRGB);
        // The capture has to exist before make() runs, as the completeness lines are written
        // inside the factory.
        LogCapture log;
        RenderTexturePtr target(c.make());
        ASSERT_TRUE(target);
        EXPECT_EQ(BoundFrameBuffer(), 0);
        EXPECT_TRUE(glIsEnabled(GL_FRAMEBUFFER_SRGB));
        EXPECT_EQ(target->GetKind(), c.kind);
        EXPECT_EQ(target->GetColorInternalFormat(), c.colorFormat);
        EXPECT_EQ(target->GetDepthFormat(), c.depthFormat);
        EXPECT_EQ(target->GetColorTexture() != 0, c.colorTexture);
        EXPECT_EQ(target->GetDepthTexture() != 0, c.depthTexture);
        EXPECT_EQ(target->GetRenderBuffer() != 0, c.renderBuffer);
        EXPECT_NE(target->GetFrameBuffer(), 0u);

        // One completeness line per step, naming the frame buffer; this driver finds every step complete.
        ASSERT_EQ(log.Lines().size(), c.labels.size()) << log.Text();
        // The size assertion above ends the test on a mismatch, so index i is valid in both lists
        // here.
        for (size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_EQ(log.Lines()[i], "INFO:    RenderTexture[" + std::to_string(target->GetFrameBuffer()) + "] " +
                                          c.labels[i] + ": FBO WORKS LOL");

        if (c.depthTexture)
        {
            // A cube map is bound as a whole, but its level sizes can only be asked of a single
            // face, hence two different enums for the same texture.
            const GLenum target2D = c.kind == TextureKind_CubeMap ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
            const GLenum level0 = c.kind == TextureKind_CubeMap ? GL_TEXTURE_CUBE_MAP_POSITIVE_X : GL_TEXTURE_2D;
            glBindTexture(target2D, target->GetDepthTexture());
            GLint stencilBits = 0, depthBits = 0;
            glGetTexLevelParameteriv(level0, 0, GL_TEXTURE_STENCIL_SIZE, &stencilBits);
            glGetTexLevelParameteriv(level0, 0, GL_TEXTURE_DEPTH_SIZE, &depthBits);
            EXPECT_EQ(stencilBits, 8);
            // A lower bound, because packed depth-stencil may hold 24 or 32 depth bits, while its
            // stencil part has 8 in either layout.
            EXPECT_GE(depthBits, 24);
            glBindTexture(target2D, 0);
        }
    }
}

TEST_F(RenderTextureTest, BindSwitchesSRGBExactlyForTheFourSRGBFormats)
{
    struct Case
    {
        GLenum format;
        bool srgb;
    };
    const Case cases[] = {
        {GL_SRGB, true},      {GL_SRGB8, true},  {GL_SRGB_ALPHA, true}, {GL_SRGB8_ALPHA8, true},
        {GL_RGBA8, false},    {GL_RGBA, false},  {GL_RGB, false},       {GL_RGBA32F, false},
        {GL_RGB16F, false},   {GL_R8, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "format 0x" << std::hex << c.format);
        EXPECT_EQ(RenderTexture::IsSRGBFormat(c.format), c.srgb);
        RenderTexturePtr target(RenderTexture::GenerateColorOnly(c.format, 8, 8));
        ASSERT_TRUE(target);
        // Sets the opposite of what Bind should produce, so Bind has to change the state. For
        // GL_SRGB8 conversion is off before and on after; for GL_RGBA8 it is on before and off
        // after.
        glEnable(GL_FRAMEBUFFER_SRGB);
        if (c.srgb)
            glDisable(GL_FRAMEBUFFER_SRGB);
        target->Bind();
        EXPECT_EQ(BoundFrameBuffer(), static_cast<GLint>(target->GetFrameBuffer()));
        EXPECT_EQ(glIsEnabled(GL_FRAMEBUFFER_SRGB) == GL_TRUE, c.srgb);
        target->Unbind();
        EXPECT_EQ(BoundFrameBuffer(), 0);
        // For the formats without sRGB this shows Unbind turning conversion back on, since Bind
        // had just switched it off.
        EXPECT_TRUE(glIsEnabled(GL_FRAMEBUFFER_SRGB));
    }
    // Depth-only targets have no colour format: conversion off.
    RenderTexturePtr depth(RenderTexture::GenerateDepthOnly(GL_DEPTH_COMPONENT, 8, 8));
    ASSERT_TRUE(depth);
    // The factory left conversion enabled, so the check below sees a real change made by Bind.
    depth->Bind();
    EXPECT_FALSE(glIsEnabled(GL_FRAMEBUFFER_SRGB));
    depth->Unbind();
    EXPECT_TRUE(glIsEnabled(GL_FRAMEBUFFER_SRGB));
}

TEST_F(RenderTextureTest, ClearFillsWithTheClearColourMagentaByDefault)
{
    // Clear values of 0 and 1 map exactly to bytes 0 and 255, so the pixels can be compared
    // without a tolerance.
    RenderTexturePtr target(RenderTexture::GenerateColorDepth(GL_RGBA8, 4, 4));
    ASSERT_TRUE(target);
    EXPECT_EQ(target->GetClearColor(), glm::vec4(1.0f, 0.0f, 1.0f, 1.0f));
    target->Bind();
    glViewport(0, 0, 4, 4);
    target->Clear();
    EXPECT_EQ(ReadPixel(2, 2), (TestPixel{255, 0, 255, 255}));
    target->SetClearColor(0.0f, 1.0f, 0.0f, 0.0f);
    target->Clear();
    // A different pixel and an alpha of 0 show that the second clear covers more than one spot and
    // writes alpha too.
    EXPECT_EQ(ReadPixel(0, 3), (TestPixel{0, 255, 0, 0}));
    // Starts at 0 so that the expected 1.0, the far plane, can only come from the depth buffer.
    float depth = 0.0f;
    glReadPixels(1, 1, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_FLOAT_EQ(depth, 1.0f);
    target->Unbind();
    glViewport(0, 0, 64, 64);
}

TEST_F(RenderTextureTest, ACubeTargetWithSmallerLevelsMakesThemFromEachDrawing)
{
    RenderTexturePtr plain(RenderTexture::GenerateCubeMapColorAndDepth(4, 4));
    RenderTexturePtr cube(RenderTexture::GenerateCubeMapColorAndDepth(4, 4, true));
    ASSERT_TRUE(plain && cube);
    EXPECT_FALSE(plain->HasColorLevels());
    EXPECT_TRUE(cube->HasColorLevels());
    // GL reports a width of 0 for a level that was never defined, which is how the plain cube
    // shows that it has no second level.
    GLint plainSecondWidth = -1;
    glBindTexture(GL_TEXTURE_CUBE_MAP, plain->GetColorTexture());
    glGetTexLevelParameteriv(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 1, GL_TEXTURE_WIDTH, &plainSecondWidth);
    EXPECT_EQ(plainSecondWidth, 0) << "the plain cube has its first level alone";
    // A bystander texture: it stays bound while the target is drawn, so a changed binding
    // afterwards would show that the target failed to restore it.
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_CUBE_MAP, other);
    // Level 2 is the last one for a 4 by 4 face: 4, then 2, then 1 pixel wide. The lambda binds
    // the bystander again, so the next pass starts with the binding it checks.
    auto smallest = [&](GLenum face)
    {
        glBindTexture(GL_TEXTURE_CUBE_MAP, cube->GetColorTexture());
        std::vector<TestPixel> pixels = ReadTexturePixels(face, 2, 1, 1);
        glBindTexture(GL_TEXTURE_CUBE_MAP, other);
        return pixels.at(0);
    };
    // Two colours are needed: levels made only once would pass for red but still be red after the
    // blue clear.
    for (const glm::vec4& colour : {glm::vec4(1.0f, 0.0f, 0.0f, 1.0f), glm::vec4(0.0f, 0.0f, 1.0f, 1.0f)})
    {
        cube->SetClearColor(colour);
        cube->Bind();
        glViewport(0, 0, 4, 4);
        cube->Clear();
        cube->Unbind();
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), other) << "the bound cube texture is kept";
        // Each channel is 0 or 1, giving 0 or 255. Both ends are unchanged by sRGB conversion, so
        // the cube's sRGB format does not affect the comparison.
        const TestPixel expected{static_cast<unsigned char>(colour.r * 255), 0,
                                 static_cast<unsigned char>(colour.b * 255), 255};
        // There was one Clear per colour, so matching on six faces also shows that a single clear
        // reaches the whole cube.
        for (GLenum face = 0; face < 6; ++face)
            EXPECT_EQ(smallest(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face), expected) << "face " << face;
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    glDeleteTextures(1, &other);
    glViewport(0, 0, 64, 64);
}

TEST_F(RenderTextureTest, DestructorDeletesTheFrameBufferAndItsAttachments)
{
    // Raw pointers, because the moment of deletion is what is being tested.
    RenderTexture* colorOnly = RenderTexture::GenerateColorOnly(GL_RGBA8, 4, 4);
    RenderTexture* cube = RenderTexture::GenerateCubeMapColorAndDepth(4, 4);
    ASSERT_TRUE(colorOnly && cube);
    // The names are copied out first, since the getters are gone once the objects are deleted.
    // Together the two targets cover both kinds of depth storage, render buffer and texture.
    const GLuint names[] = {colorOnly->GetFrameBuffer(), colorOnly->GetColorTexture(), colorOnly->GetRenderBuffer(),
                            cube->GetFrameBuffer(), cube->GetColorTexture(), cube->GetDepthTexture()};
    // Without this check the later EXPECT_FALSE lines could pass for names that had never been
    // live objects.
    EXPECT_TRUE(glIsFramebuffer(names[0]) && glIsTexture(names[1]) && glIsRenderbuffer(names[2]));
    EXPECT_TRUE(glIsFramebuffer(names[3]) && glIsTexture(names[4]) && glIsTexture(names[5]));
    delete colorOnly;
    delete cube;
    EXPECT_FALSE(glIsFramebuffer(names[0]));
    EXPECT_FALSE(glIsTexture(names[1]));
    EXPECT_FALSE(glIsRenderbuffer(names[2]));
    EXPECT_FALSE(glIsFramebuffer(names[3]));
    EXPECT_FALSE(glIsTexture(names[4]));
    EXPECT_FALSE(glIsTexture(names[5]));
}

TEST_F(RenderTextureTest, MovingLeavesTheSourceEmpty)
{
    RenderTexturePtr source(RenderTexture::GenerateColorDepth(GL_RGBA8, 4, 4));
    ASSERT_TRUE(source);
    const GLuint frameBuffer = source->GetFrameBuffer();
    const GLuint depth = source->GetDepthTexture();
    {
        // The inner scope gives the new owner a shorter life than the test, so its destructor runs
        // before the last two checks.
        RenderTexture moved(std::move(*source));
        EXPECT_EQ(source->GetFrameBuffer(), 0u);
        EXPECT_EQ(source->GetColorTexture(), 0u);
        EXPECT_EQ(source->GetDepthTexture(), 0u);
        EXPECT_EQ(moved.GetFrameBuffer(), frameBuffer);
        // Destroys the emptied source while the new owner is alive. If the move had left the old
        // names in it, this would delete the frame buffer under the new owner.
        source.reset();
        EXPECT_TRUE(glIsFramebuffer(frameBuffer)) << "the empty source deletes nothing";
    }
    EXPECT_FALSE(glIsFramebuffer(frameBuffer));
    EXPECT_FALSE(glIsTexture(depth));
}

TEST_F(RenderTextureTest, AnIncompleteTargetIsAnsweredWithNullAndDeleted)
{
    // A zero-sized attachment makes the frame buffer incomplete on every driver.
    LogCapture log;
    RenderTexture* target = RenderTexture::GenerateColorDepth(GL_RGBA8, 0, 0);
    EXPECT_EQ(target, nullptr);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().back(), "ERROR:   Cannot use Color Depth RenderTexture");
    // The factory returns null, so the first completeness line is the only place to learn which
    // frame buffer was made.
    const GLuint frameBuffer = FrameBufferOfLine(log.Lines().front());
    // Needed for the next check to mean something: glIsFramebuffer(0) is false as well.
    ASSERT_NE(frameBuffer, 0u);
    EXPECT_FALSE(glIsFramebuffer(frameBuffer));
    // A failed factory call has to leave the same GL state as a successful one.
    EXPECT_EQ(BoundFrameBuffer(), 0);
    EXPECT_TRUE(glIsEnabled(GL_FRAMEBUFFER_SRGB));
    // The intermediate steps said so too.
    EXPECT_TRUE(log.Contains("after attaching color component: GL_FRAMEBUFFER_COMPLETE failed, CANNOT use FBO"))
        << log.Text();
}

// Adds a cube texture with six distinguishable faces, registered as "test backdrop", and a 2D
// texture registered as "test plain". The faces are read back once from GL, and tests compare
// their targets with that copy.
class ClearTextureTest : public RenderTextureTest
{
protected:
    void SetUp() override
    {
        RenderTextureTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one must stop by
        // itself before it makes any GL call.
        if (IsSkipped())
            return;
        const std::string dir = MakeTempDir("clear_texture");
        const char* names[6] = {"left", "front", "right", "back", "top", "bottom"};
        // Distinct colour per file and a distinct corner, so face order and turns both show.
        const TestPixel colours[6] = {{200, 0, 0, 255}, {0, 200, 0, 255}, {0, 0, 200, 255},
                                      {200, 200, 0, 255}, {0, 200, 200, 255}, {200, 0, 200, 255}};
        std::string paths[6];
        for (int i = 0; i < 6; ++i)
        {
            std::vector<TestPixel> pixels(16, colours[i]);
            pixels[0] = TestPixel{255, 255, 255, 255};
            paths[i] = dir + "/" + names[i] + ".png";
            ASSERT_TRUE(WriteTestImage(paths[i], 4, 4, 24, pixels));
        }
        m_cube = Texture::LoadCubeTexture(paths[0], paths[1], paths[2], paths[3], paths[4], paths[5], true);
        ASSERT_TRUE(m_cube);
        ResourceManager::GetInstance().AddTexture("test backdrop", m_cube);
        ASSERT_TRUE(WriteSolidTestImage(dir + "/plain.png", 4, 4, TestPixel{1, 2, 3, 255}));
        ResourceManager::GetInstance().AddTexture("test plain",
                                                  Texture::LoadTexture2D(dir + "/plain.png", 0x2, GL_BGR, GL_SRGB));
        m_cubeFaces.clear();
        glBindTexture(GL_TEXTURE_CUBE_MAP, m_cube->GetHandle());
        // The expected faces come from the uploaded texture, not from the colours above, so any
        // turning or reordering done on loading is already part of the expectation.
        for (GLenum face = 0; face < 6; ++face)
            m_cubeFaces.push_back(ReadTexturePixels(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, 4, 4));
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    }
    void TearDown() override
    {
        // This fixture's own reference must go before the base teardown empties the map; otherwise
        // the texture would survive it. After a skipped SetUp the pointer is empty and reset does
        // nothing.
        m_cube.reset();
        RenderTextureTest::TearDown();
    }

    std::shared_ptr<Texture> m_cube;
    // Indexed by the face's offset from GL_TEXTURE_CUBE_MAP_POSITIVE_X, with 16 pixels per face.
    std::vector<std::vector<TestPixel>> m_cubeFaces;
};

TEST_F(ClearTextureTest, ApplyClearTextureCopiesTheKeptFacesIntoACubeTarget)
{
    RenderTexturePtr target(RenderTexture::GenerateCubeMapColorAndDepth(4, 4));
    ASSERT_TRUE(target);
    target->SetClearTexture("test backdrop");
    EXPECT_EQ(target->GetClearTexture(), m_cube);
    target->Bind();
    glViewport(0, 0, 4, 4);
    // Fills the faces with the default magenta, which no test face contains, so a match below can
    // only come from the copy.
    target->Clear();
    target->ApplyClearTexture();
    target->Unbind();
    glViewport(0, 0, 64, 64);

    glBindTexture(GL_TEXTURE_CUBE_MAP, target->GetColorTexture());
    for (GLenum face = 0; face < 6; ++face)
        EXPECT_EQ(ReadTexturePixels(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, 4, 4), m_cubeFaces[face])
            << "face " << face << " looks as in the cube texture";
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
}

TEST_F(ClearTextureTest, ApplyClearTextureCopiesTheFirstKeptImageIntoA2DTarget)
{
    RenderTexturePtr target(RenderTexture::GenerateColorOnly(GL_SRGB, 4, 4));
    ASSERT_TRUE(target);
    target->SetClearTexture("test backdrop");
    // The target is not bound by the test here, unlike in the cube case. Of the six kept images,
    // the one for the positive X face is expected.
    target->ApplyClearTexture();
    glBindTexture(GL_TEXTURE_2D, target->GetColorTexture());
    EXPECT_EQ(ReadTexturePixels(GL_TEXTURE_2D, 0, 4, 4), m_cubeFaces[0]);
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(ClearTextureTest, WithoutUsableKeptImagesNothingIsCopied)
{
    RenderTexturePtr target(RenderTexture::GenerateColorOnly(GL_RGBA8, 4, 4));
    RenderTexturePtr wrongSize(RenderTexture::GenerateCubeMapColorAndDepth(8, 8));
    ASSERT_TRUE(target && wrongSize);
    // Binds and unbinds around the read because ReadPixel uses the current frame buffer.
    auto colorOf = [](const RenderTexture& t) {
        t.Bind();
        TestPixel pixel = ReadPixel(0, 0);
        t.Unbind();
        return pixel;
    };
    target->SetClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    target->Bind();
    glViewport(0, 0, 4, 4);
    target->Clear();
    target->Unbind();

    // Starts after both factories have run, so their completeness lines do not count in the checks
    // below.
    LogCapture log;
    target->ApplyClearTexture(); // none set
    EXPECT_EQ(colorOf(*target), (TestPixel{0, 0, 255, 255}));
    target->SetClearTexture("test plain"); // a 2D texture keeps no images
    target->ApplyClearTexture();
    EXPECT_EQ(colorOf(*target), (TestPixel{0, 0, 255, 255}));
    // Having no clear texture, or one without kept images, is a quiet no-op; only the size
    // mismatch below is reported.
    EXPECT_TRUE(log.Lines().empty()) << log.Text();

    // Kept images of another size would be read past their end.
    wrongSize->SetClearTexture("test backdrop");
    wrongSize->ApplyClearTexture();
    // One warning per face: a kept 4 by 4 image holds 16 pixels where an 8 by 8 face needs 64.
    EXPECT_EQ(log.Count(LOG_WARNING), 6u) << log.Text();
    glViewport(0, 0, 64, 64);
}

TEST_F(ClearTextureTest, AnUnknownClearTextureNameKeepsThePreviousOne)
{
    RenderTexturePtr target(RenderTexture::GenerateCubeMapColorAndDepth(4, 4));
    ASSERT_TRUE(target);
    target->SetClearTexture("test backdrop");
    // Created after the successful call, so the log holds only what the failed lookup writes.
    LogCapture log;
    target->SetClearTexture("no such texture");
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "ERROR:   Texture with name[no such texture] not found in RenderTexture::SetClearTexture"}));
    EXPECT_EQ(target->GetClearTexture(), m_cube);
    // The render texture shares the texture: it lives on after the map lets it go.
    ResourceManager::GetInstance().ClearTextures();
    std::weak_ptr<Texture> weak = m_cube;
    // With the map emptied and this reference dropped, the target is the last owner; destroying it
    // below must therefore end the texture's life.
    m_cube.reset();
    EXPECT_FALSE(weak.expired());
    target.reset();
    EXPECT_TRUE(weak.expired());
}

} // namespace
} // namespace tav
