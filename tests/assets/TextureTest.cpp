/*
 * Each test writes small image files into a temporary directory, loads them through Texture, and
 * compares what GL then holds with the pixels, flags and sizes that went in. Pixels come back
 * through ReadTexturePixels for 2D textures and single cube faces, while SampleCubeAxes draws with
 * a small shader to learn which face an axis reaches. The refusal tests damage a header or a size
 * and compare the captured log lines word for word, so the wording of the warnings is part of what
 * is tested. Several checks query the bound texture and therefore rely on a successful load
 * leaving its texture bound to its target.
 */
#include "assets/Texture.h"
#include "assets/RenderTexture.h"
#include "assets/Shader.h"
#include "engine/LogCapture.h"
#include "shading/SamplerTable.h"
#include "tests/assets/TestImages.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TestPaths.h"

#include <FreeImage.h>
#include <GL/glew.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tav
{
namespace
{

// These colours are opaque because a texture without an alpha channel reads back with alpha 255,
// so the same constants serve for RGB and RGBA formats.
const TestPixel kRed{255, 0, 0, 255};
const TestPixel kGreen{0, 255, 0, 255};
const TestPixel kBlue{0, 0, 255, 255};
const TestPixel kWhite{255, 255, 255, 255};
const TestPixel kYellow{255, 255, 0, 255};
const TestPixel kCyan{0, 255, 255, 255};
const TestPixel kMagenta{255, 0, 255, 255};
const TestPixel kBlack{0, 0, 0, 255};

// Answers for whatever texture is bound to `target` on the active unit, not for a given handle, so
// it must be called while the loaded texture is still bound.
GLint TexParameter(GLenum target, GLenum name)
{
    GLint value = 0;
    glGetTexParameteriv(target, name, &value);
    return value;
}

// Gives each test a GL context through the base fixture and a directory for its files. File names
// repeat between tests (l.png, sound.tga), and a test refers to its files through Path().
class TextureTest : public GLTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the context work of the base fixture is done before
        // anything of this class.
        GLTest::SetUp();
        m_dir = MakeTempDir("texture");
    }
    std::string Path(const std::string& name) const { return m_dir + "/" + name; }

    std::string m_dir;
};

// Checks each flag value twice: against the pure mapping of SamplerStateFor, and against the
// parameters GL reports for a texture loaded with it. A mapping that is right but not applied
// would fail the second half only.
TEST_F(TextureTest, FlagsChooseFiltersAndWraps)
{
    struct Case
    {
        TextureFlags flags;
        GLint minFilter, magFilter, wrap;
    };
    // With 0x1 set, the rows show 0x8 winning over 0x4 and 0x4 over 0x2: 0xF gives
    // LINEAR_MIPMAP_LINEAR and 0x7 gives LINEAR_MIPMAP_NEAREST. 0x100 makes magnification nearest,
    // but minification only when 0x1 is absent. 0x2009 is 0x2000 + 0x8 + 0x1: repeat, trilinear
    // minification and mipmaps.
    const Case cases[] = {
        {0x0, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE},
        {0x2, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE},
        {0x1, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE},
        {0x3, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE}, // mipmaps made, yet linear minification
        {0x5, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_CLAMP_TO_EDGE},
        {0x7, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, GL_CLAMP_TO_EDGE},
        {0x9, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE},
        {0xF, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE},
        {0x8, GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE}, // minification bits need 0x1
        {0x100, GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE},
        {0x101, GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST, GL_CLAMP_TO_EDGE},
        {0x2009, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_REPEAT},
        {0x2100, GL_NEAREST, GL_NEAREST, GL_REPEAT},
        {0x4000, GL_LINEAR, GL_LINEAR, GL_MIRRORED_REPEAT},
        {0x6000, GL_LINEAR, GL_LINEAR, GL_MIRRORED_REPEAT}, // mirrored wins over repeat
    };
    const std::string file = Path("flags.png");
    ASSERT_TRUE(WriteSolidTestImage(file, 4, 4, kRed));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        TextureSamplerState state = Texture::SamplerStateFor(c.flags);
        EXPECT_EQ(state.minFilter, c.minFilter);
        EXPECT_EQ(state.magFilter, c.magFilter);
        EXPECT_EQ(state.wrap, c.wrap);

        std::shared_ptr<Texture> texture = Texture::LoadTexture2D(file, c.flags, GL_BGR, GL_RGB);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetFlags(), c.flags);
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        // The parameter queries below read the bound texture, so this also proves that they look
        // at the one just loaded.
        EXPECT_EQ(static_cast<GLuint>(bound), texture->GetHandle()) << "left bound";
        EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), c.minFilter);
        EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), c.magFilter);
        EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), c.wrap);
        EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), c.wrap);
        GLint levelTwoWidth = 0;
        // A 4x4 image has levels of 4, 2 and 1 pixels, so level 2 is one pixel wide when the chain
        // was made. GL reports width 0 for a level that was never specified.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 2, GL_TEXTURE_WIDTH, &levelTwoWidth);
        EXPECT_EQ(levelTwoWidth, (c.flags & 0x1) ? 1 : 0) << "mipmaps exactly with 0x1";
    }
    // Leaves the target unbound, so that no later query can read this test's texture by accident.
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(TextureTest, FlipFlagsMirrorTheDecodedImage)
{
    // Rows bottom first, as the decoder hands them to GL.
    const std::vector<TestPixel> image{kRed, kGreen, kBlue, kWhite};
    // The four colours differ, so each of the four orientations gives its own sequence. Red and
    // green are the bottom row, blue and white the top one.
    const std::string file = Path("quad.png");
    ASSERT_TRUE(WriteTestImage(file, 2, 2, 24, image));
    struct Case
    {
        TextureFlags flags;
        std::vector<TestPixel> expected;
    };
    // An index is y * 2 + x. Reversing the rows swaps indices 0,1 with 2,3; reversing the columns
    // swaps 0 with 1 and 2 with 3; both together read the image backwards, from index 3 to 0.
    const Case cases[] = {
        {0x0, {kRed, kGreen, kBlue, kWhite}},
        {0x10000, {kBlue, kWhite, kRed, kGreen}}, // rows reversed
        {0x20000, {kGreen, kRed, kWhite, kBlue}}, // columns reversed
        {0x30000, {kWhite, kBlue, kGreen, kRed}}, // half turn
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << c.flags);
        std::shared_ptr<Texture> texture = Texture::LoadTexture2D(file, c.flags, GL_BGR, GL_RGB);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetWidth(), 2u);
        EXPECT_EQ(texture->GetHeight(), 2u);
        EXPECT_EQ(texture->GetKind(), TextureKind_2D);
        EXPECT_EQ(texture->GetFormat(), static_cast<GLenum>(GL_BGR));
        EXPECT_EQ(texture->GetInternalFormat(), static_cast<GLenum>(GL_RGB));
        // A 2D load keeps no decoded image in memory; compare the cube loader, which does so when
        // its seventh argument asks for it.
        EXPECT_TRUE(texture->GetKeptImages().empty());
        EXPECT_EQ(ReadTexturePixels(GL_TEXTURE_2D, 0, 2, 2), c.expected);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(TextureTest, ContentDecidesTheImageTypeBeforeTheExtension)
{
    const std::string file = Path("looks_like.dat");
    // Written as PNG although the name says nothing of it.
    ASSERT_TRUE(WriteTestImage(file, 2, 2, 24, std::vector<TestPixel>(4, kBlue), true));
    // The extension .dat gives no hint of a format, so the load can succeed only by recognising
    // the PNG data itself.
    std::shared_ptr<Texture> texture = Texture::LoadTexture2D(file, 0, GL_BGR, GL_RGB);
    ASSERT_TRUE(texture);
    EXPECT_EQ(ReadTexturePixels(GL_TEXTURE_2D, 0, 2, 2), std::vector<TestPixel>(4, kBlue));
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(TextureTest, AMissingImageGivesNoTextureAndNoMessageAndOneThatIsNoImageIsNamed)
{
    ASSERT_TRUE(WriteTextFile(Path("not_an_image.png"), "plain text"));
    ASSERT_TRUE(WriteTextFile(Path("no_type"), "plain text"));
    // Capture begins after the fixtures are written and stays on for all three loads, so the
    // line-by-line comparison at the end covers the missing file as well.
    LogCapture log;
    // A missing file is the caller's to name.
    EXPECT_FALSE(Texture::LoadTexture2D(Path("missing.png"), 0x2009, GL_BGR, GL_SRGB));
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
    EXPECT_FALSE(Texture::LoadTexture2D(Path("not_an_image.png"), 0x2009, GL_BGR, GL_SRGB));
    EXPECT_FALSE(Texture::LoadTexture2D(Path("no_type"), 0x2009, GL_BGR, GL_SRGB));
    // The two refusals differ: the .png name points to a format whose header then fails to read,
    // while the name without an extension leaves no format to try. Comparing the whole list also
    // fixes their order and rules out further lines.
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"WARNING: Texture file '" + Path("not_an_image.png") +
                                            "' has a header the image library cannot read; it is not decoded",
                                        "WARNING: Texture file '" + Path("no_type") +
                                            "' is in no image format that can be read; it is not decoded"}));
}

TEST_F(TextureTest, BitDepthIsBroughtToThePixelFormatWithoutOverRead)
{
    // Odd widths make padded rows; every decoded depth ends as the layout the format names.
    const std::vector<TestPixel> greys{{0, 0, 0, 255}, {128, 128, 128, 255}, {255, 255, 255, 255}};
    // Entry i is the grey of value i, so an index equals the channel value it decodes to: index
    // 128 becomes 128, 128, 128.
    std::vector<TestPixel> greyPalette;
    for (int i = 0; i < 256; ++i)
        greyPalette.push_back(
            TestPixel{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 255});
    // Nine indices for 3x3. A 24-bit row of three pixels is 9 bytes and is padded to 12 in the
    // decoded bitmap, so an upload that assumed packed rows would shift the second and third rows.
    const std::vector<uint8_t> greyIndices{0, 128, 255, 255, 128, 0, 0, 0, 128};
    ASSERT_TRUE(WriteIndexedTestImage(Path("grey.png"), 3, 3, greyPalette, greyIndices));
    const std::vector<TestPixel> colours{kRed, kGreen, kBlue, kYellow};
    // Fifteen indices for 5x3. At 24 bits a row is 15 bytes and is padded to 16; the pattern does
    // not repeat by row, so a shift shows.
    const std::vector<uint8_t> paletteIndices{0, 1, 2, 3, 3, 2, 1, 0, 0, 1, 2, 3, 3, 2, 1};
    ASSERT_TRUE(WriteIndexedTestImage(Path("palette.bmp"), 5, 3, colours, paletteIndices));
    // Red runs from 0 to 140 and alpha from 0 to 238, both within a byte. Pixel 0 has alpha 0 yet
    // nonzero green and blue, so a load that multiplied colour by alpha would be caught in the row
    // that keeps alpha.
    std::vector<TestPixel> rgba;
    for (int i = 0; i < 15; ++i)
        rgba.push_back(TestPixel{static_cast<uint8_t>(i * 10), 20, 200, static_cast<uint8_t>(i * 17)});
    ASSERT_TRUE(WriteTestImage(Path("rgba.png"), 5, 3, 32, rgba));
    // One expectation for two conversions: dropping alpha from the 32-bit file and adding an
    // opaque one to the 24-bit file must both end in these pixels.
    std::vector<TestPixel> rgb = rgba;
    for (TestPixel& p : rgb)
        p.a = 255;
    ASSERT_TRUE(WriteTestImage(Path("rgb.png"), 5, 3, 24, rgb));
    // Storing v as v * 257 repeats the byte in both halves: 140 becomes 35980, which is 0x8C8C,
    // and reducing it to 8 bits gives 140 again. The same expected pixels therefore hold for the
    // 16-bit file.
    ASSERT_TRUE(WriteRgb16TestImage(Path("rgb16.png"), 5, 3, rgb));

    std::vector<TestPixel> greyExpected;
    for (uint8_t i : greyIndices)
        greyExpected.push_back(greyPalette[i]);
    std::vector<TestPixel> paletteExpected;
    for (uint8_t i : paletteIndices)
        paletteExpected.push_back(colours[i]);

    struct Case
    {
        const char* file;
        GLenum format;
        GLenum internalFormat;
        int width, height;
        std::vector<TestPixel> expected;
    };
    const Case cases[] = {
        {"grey.png", GL_BGR, GL_RGB, 3, 3, greyExpected},
        {"grey.png", GL_BGRA, GL_RGBA, 3, 3, greyExpected},
        {"palette.bmp", GL_BGR, GL_RGB, 5, 3, paletteExpected},
        {"rgba.png", GL_BGR, GL_RGB, 5, 3, rgb},    // alpha dropped
        {"rgba.png", GL_BGRA, GL_RGBA, 5, 3, rgba}, // as decoded
        {"rgb.png", GL_BGRA, GL_RGBA, 5, 3, rgb},   // opaque alpha added
        {"rgb16.png", GL_BGR, GL_RGB, 5, 3, rgb},   // 16 bits per channel
        {"rgb16.png", GL_BGRA, GL_RGBA, 5, 3, rgb},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.file << " as 0x" << std::hex << c.format);
        // Flags 0x2 ask for neither mipmaps nor flips, so level 0 must equal the written pixels in
        // their written order.
        std::shared_ptr<Texture> texture = Texture::LoadTexture2D(Path(c.file), 0x2, c.format, c.internalFormat);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetFormat(), c.format);
        EXPECT_EQ(ReadTexturePixels(GL_TEXTURE_2D, 0, c.width, c.height), c.expected);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(TextureTest, MipmapChainUploadsEveryLevelDownToOnePixel)
{
    // A different colour per level tells uploaded files from generated mipmaps: levels computed
    // from the first file would all be red.
    const TestPixel levelColours[] = {kRed, kGreen, kBlue};
    std::vector<std::string> files;
    // Writes files of 4x4, 2x2 and 1x1 pixels, the full chain for a side of 4.
    for (int level = 0, size = 4; level < 3; ++level, size /= 2)
    {
        files.push_back(Path("chain" + std::to_string(size) + ".tga"));
        ASSERT_TRUE(WriteSolidTestImage(files.back(), size, size, levelColours[level], 24));
    }
    std::shared_ptr<Texture> texture = Texture::LoadTexture2D(files);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetWidth(), 4u);
    EXPECT_EQ(texture->GetHeight(), 4u);
    EXPECT_EQ(texture->GetFormat(), static_cast<GLenum>(GL_BGR));
    EXPECT_EQ(texture->GetInternalFormat(), static_cast<GLenum>(GL_RGB));
    // The call passes only the file list, so the format, internal format and flags checked here
    // are what the chain overload uses by itself.
    EXPECT_EQ(texture->GetFlags(), 0x2009u);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_REPEAT);
    for (int level = 0, size = 4; level < 3; ++level, size /= 2)
    {
        EXPECT_EQ(ReadTexturePixels(GL_TEXTURE_2D, level, size, size),
                  std::vector<TestPixel>(static_cast<size_t>(size * size), levelColours[level]))
            << "level " << level;
    }
    glBindTexture(GL_TEXTURE_2D, 0);

    LogCapture log;
    // An empty list has no level 0 to take a size from; the loader answers with no texture and
    // without a line.
    EXPECT_FALSE(Texture::LoadTexture2D(std::vector<std::string>{}));
    std::vector<std::string> broken = files;
    // Only the middle level is missing, while the first and last are sound. One absent file is
    // enough to refuse the chain, and reporting it is left to the caller.
    broken[1] = Path("missing2.tga");
    EXPECT_FALSE(Texture::LoadTexture2D(broken));
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
}

/// Samples a cube map along the six axes into a 6x1 target, one pixel per axis.
class CubeProbeShader : public Shader
{
public:
    explicit CubeProbeShader(const BuiltProgram& program) : Shader(program)
    {
        // The uniform is set up while the program is bound, and the program is unbound again
        // before the constructor ends. The call names its class because virtual dispatch does not
        // reach a further derived class during construction.
        Bind();
        CubeProbeShader::LoadUniformLocations();
        Unbind();
    }
    // The sampler has to read texture unit 0, the unit to which SampleCubeAxes binds the cube map.
    void LoadUniformLocations() override { m_samplers.Declare("cube", 0, SamplerTable::Kind::ColorCube, LookUp()); }
    SamplerTable m_samplers;
};

// Returns the colours seen along +X, -X, +Y, -Y, +Z and -Z, in that order. Reading through a
// shader tests the face as a renderer finds it, including the sRGB decode, where ReadTexturePixels
// reads one named face directly.
std::vector<TestPixel> SampleCubeAxes(GLuint cubeTexture)
{
    // Needs no vertex buffer: vertices 0, 1 and 2 become (-1,-1), (3,-1) and (-1,3), one triangle
    // that covers the whole viewport.
    static const char* vertex = R"(#version 150
void main()
{
    gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0);
}
)";
    // Pixel centres lie at x = 0.5 to 5.5, and the cast to int cuts them to 0 to 5, one axis index
    // per column. The target must therefore be exactly six pixels wide.
    static const char* fragment = R"(#version 150
uniform samplerCube cube;
out vec4 fragColor;
const vec3 axes[6] = vec3[6](vec3(1, 0, 0), vec3(-1, 0, 0), vec3(0, 1, 0), vec3(0, -1, 0), vec3(0, 0, 1),
                             vec3(0, 0, -1));
void main()
{
    fragColor = texture(cube, axes[int(gl_FragCoord.x)]);
}
)";
    // If the shader or the target cannot be made, these transparent pixels are returned. The
    // colours expected of a cube map are opaque, so a failed set-up shows as a failed comparison.
    std::vector<TestPixel> pixels(6, TestPixel{0, 0, 0, 0});
    std::shared_ptr<CubeProbeShader> shader = Shader::BuildProgram<CubeProbeShader>(vertex, fragment);
    std::unique_ptr<RenderTexture> target(RenderTexture::GenerateColorOnly(GL_RGBA8, 6, 1));
    if (!shader || !target)
        return pixels;
    // The viewport is context state shared with whatever runs next; it is saved here and put back
    // after the draw.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The shader reads no attributes, but a core profile context still refuses to draw without a
    // vertex array object bound.
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);

    target->Bind();
    glViewport(0, 0, 6, 1);
    target->Clear();
    shader->Bind();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cubeTexture);
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // The read takes the framebuffer that is bound at the time, so it has to come before
    // target->Unbind().
    glReadPixels(0, 0, 6, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    shader->Unbind();
    target->Unbind();

    glDeleteVertexArrays(1, &vao);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    return pixels;
}

TEST_F(TextureTest, CubeMapPutsEachFileOnItsFace)
{
    // One colour per file; channels 0 or 255 pass the sRGB decode unchanged.
    const char* names[6] = {"left.png", "front.png", "right.png", "back.png", "top.png", "bottom.png"};
    // Six distinct colours, paired by index with the names above, so that two swapped faces cannot
    // go unnoticed.
    const TestPixel colours[6] = {kRed, kGreen, kBlue, kYellow, kCyan, kMagenta};
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(WriteSolidTestImage(Path(names[i]), 4, 4, colours[i]));
    // The arguments run left, front, right, back, top, bottom, which is not GL's order of faces.
    // The last one, false, asks for no kept images.
    std::shared_ptr<Texture> cube = Texture::LoadCubeTexture(Path(names[0]), Path(names[1]), Path(names[2]),
                                                             Path(names[3]), Path(names[4]), Path(names[5]), false);
    ASSERT_TRUE(cube);
    EXPECT_EQ(cube->GetKind(), TextureKind_CubeMap);
    EXPECT_EQ(cube->GetFormat(), static_cast<GLenum>(GL_BGR));
    EXPECT_EQ(cube->GetInternalFormat(), static_cast<GLenum>(GL_SRGB));
    EXPECT_EQ(cube->GetFlags(), 0x2u);
    EXPECT_EQ(cube->GetWidth(), 4u);
    EXPECT_TRUE(cube->GetKeptImages().empty());

    // +X right, -X left, +Y top, -Y bottom, +Z back, -Z front.
    const std::vector<TestPixel> expected{kBlue, kRed, kCyan, kMagenta, kYellow, kGreen};
    // Each face is one colour, so this shows which file lands on which face but not how it is
    // turned; the next test looks at orientation.
    EXPECT_EQ(SampleCubeAxes(cube->GetHandle()), expected);
}

TEST_F(TextureTest, CubeMapSideFacesAreTurnedAndKeptAsUploaded)
{
    // Each face gets the same picture with four different corners, so any turn or mirroring
    // changes the sequence. `turned` is the picture rotated by 180 degrees: the pixel at index i
    // moves to 3 - i.
    const std::vector<TestPixel> quad{kRed, kGreen, kBlue, kWhite}; // bottom row first
    const std::vector<TestPixel> turned{kWhite, kBlue, kGreen, kRed};
    const char* names[6] = {"l.png", "f.png", "r.png", "b.png", "t.png", "d.png"};
    for (const char* name : names)
        ASSERT_TRUE(WriteTestImage(Path(name), 2, 2, 24, quad));
    std::shared_ptr<Texture> cube = Texture::LoadCubeTexture(Path(names[0]), Path(names[1]), Path(names[2]),
                                                             Path(names[3]), Path(names[4]), Path(names[5]), true);
    ASSERT_TRUE(cube);
    // Stops the test here if the count is wrong, since the loop below indexes the kept images by
    // face.
    ASSERT_EQ(cube->GetKeptImages().size(), 6u);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube->GetHandle());
    for (GLenum face = 0; face < 6; ++face)
    {
        // Faces count from GL_TEXTURE_CUBE_MAP_POSITIVE_X, so 2 and 3 are +Y and -Y. These two are
        // uploaded as decoded; the four side faces are rotated by half a turn.
        const bool top_or_bottom = face == 2 || face == 3;
        const std::vector<TestPixel>& expected = top_or_bottom ? quad : turned;
        EXPECT_EQ(ReadTexturePixels(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, 2, 2), expected) << "face " << face;

        // The kept image holds what was uploaded (bottom row first, blue-green-red order).
        FIBITMAP* kept = cube->GetKeptImages()[face];
        ASSERT_EQ(FreeImage_GetBPP(kept), 24u);
        const BYTE* firstPixel = FreeImage_GetScanLine(kept, 0);
        EXPECT_EQ(firstPixel[FI_RGBA_RED], expected[0].r) << "face " << face;
        EXPECT_EQ(firstPixel[FI_RGBA_GREEN], expected[0].g) << "face " << face;
        EXPECT_EQ(firstPixel[FI_RGBA_BLUE], expected[0].b) << "face " << face;
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
}

TEST_F(TextureTest, CubeMapWithAMissingFaceGivesNoTexture)
{
    const char* names[6] = {"l.png", "f.png", "r.png", "b.png", "t.png", "d.png"};
    for (const char* name : names)
        ASSERT_TRUE(WriteSolidTestImage(Path(name), 2, 2, kBlack));
    // Five faces are sound and one is absent. A partly filled cube map is not returned, and the
    // silence leaves the report to the caller.
    LogCapture log;
    // The back face (the fourth argument) is missing.
    EXPECT_FALSE(Texture::LoadCubeTexture(Path(names[0]), Path(names[1]), Path(names[2]), Path("missing.png"),
                                          Path(names[4]), Path(names[5]), true));
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
    // Starts at -1, which is no texture name, so the 0 below must come from the query and means
    // that the refused load left no cube map bound.
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &bound);
    EXPECT_EQ(bound, 0);
}

/// The file's bytes, or empty.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Truncation matters because tests write damaged bytes over an existing file: a shorter copy must
// not keep the tail of the longer one. The stream closes when the function returns, so a load
// right after it sees all the bytes.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Limits differ between drivers, so the expected warnings are built from the value asked for here
// and not from a fixed number.
GLint ContextLimit(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

TEST_F(TextureTest, AnImageLargerThanTheContextAllowsIsMissingWithAWarningNamingIt)
{
    // A TGA of 65,535 columns and one row, which holds every pixel its header claims (a file
    // shorter than its claim is refused before this, by what it holds).
    const std::string path = Path("wide.tga");
    // 65535 is the largest side that a 16-bit TGA header field can hold. One row of it needs only
    // 196605 bytes of pixels at 24 bits.
    ASSERT_TRUE(WriteSolidTestImage(path, 65535, 1, kRed, 24));
    // The test has meaning only where the context allows less than this width, so it stops here
    // otherwise.
    ASSERT_LT(ContextLimit(GL_MAX_TEXTURE_SIZE), 65535);

    LogCapture log;
    EXPECT_FALSE(Texture::LoadTexture2D(path, 0x2009, GL_BGR, GL_SRGB));
    const std::string warning = "WARNING: Texture file '" + path + "' claims 65535x1 pixels, more than the " +
                                std::to_string(ContextLimit(GL_MAX_TEXTURE_SIZE)) +
                                " a texture of this context may have; it is not decoded";
    EXPECT_TRUE(log.Contains(warning)) << log.Text();
    EXPECT_EQ(log.Count(LOG_ERROR), 0u) << log.Text() << "\nno GL-Error line";
    // The size is refused before it reaches GL; handing an oversized image to GL would leave an
    // error in the context.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Loading goes on: a sound image loads after it.
    ASSERT_TRUE(WriteSolidTestImage(Path("sound.tga"), 2, 2, kRed, 24));
    EXPECT_TRUE(Texture::LoadTexture2D(Path("sound.tga"), 0x2009, GL_BGR, GL_SRGB));
}

TEST_F(TextureTest, AnImageWhoseHeaderClaimsMorePixelsThanAnyTextureIsNotDecoded)
{
    // A 2x2 TGA whose header claims 65,535 x 65,535 pixels: the image library set aside and
    // cleared 16 GiB for it before it read a pixel. Each loader refuses it by its header.
    const std::string path = Path("huge.tga");
    ASSERT_TRUE(WriteSolidTestImage(path, 2, 2, kRed, 24));
    std::string bytes = ReadBytes(path);
    // A TGA header takes 18 bytes, so this guards the writes below, which replace bytes 12 to 15:
    // width in the first two, height in the next two. With all four at 0xFF each side reads 65535.
    ASSERT_GT(bytes.size(), 18u);
    for (int at = 12; at < 16; ++at)
        bytes[static_cast<size_t>(at)] = static_cast<char>(0xFF);
    WriteBytes(path, bytes);
    const char* names[6] = {"l.png", "f.png", "r.png", "b.png", "t.png", "d.png"};
    for (const char* name : names)
        ASSERT_TRUE(WriteSolidTestImage(Path(name), 2, 2, kBlack));
    // Decoded alone, without the context's limit, the image passes our decode budget; each
    // loader measures it against the context first.
    const std::string budget = "WARNING: Texture file '" + path +
                               "' claims 65535x65535 pixels, more than the 16777216 (4096x4096) that an image may "
                               "have; it is not decoded";
    // Builds the warning of a loader that knows the context's limit. The limit and the noun go
    // together: cube maps have their own maximum size and speak of a "cube map face".
    auto context = [&](GLenum limit, const char* what)
    {
        return "WARNING: Texture file '" + path + "' claims 65535x65535 pixels, more than the " +
               std::to_string(ContextLimit(limit)) + " a " + what + " of this context may have; it is not decoded";
    };

    // Decoding alone gives no image, and says nothing until the upload (on the thread that logs).
    LogCapture log;
    // The optional holds a value although there is no image: the refusal travels inside the
    // result, and Upload2D turns it into a log line.
    std::optional<Texture::Decoded2D> decoded = Texture::Decode2D(path, 0x2009, GL_BGR, GL_SRGB);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_FALSE(decoded->image);
    EXPECT_TRUE(log.Lines().empty()) << log.Text();

    // Each row gives one way to load the same file with the single warning it must log. Only
    // "upload" expects the fixed pixel budget, because its decoding step ran without the context's
    // limit; the others expect a limit of the context.
    const struct
    {
        const char* loader;
        std::function<std::shared_ptr<Texture>(std::string*)> load;
        std::string warning;
    } loaders[] = {
        {"upload", [&](std::string*) { return Texture::Upload2D(*decoded); }, budget},
        {"image", [&](std::string*) { return Texture::LoadTexture2D(path, 0x2009, GL_BGR, GL_SRGB); },
         context(GL_MAX_TEXTURE_SIZE, "texture")},
        {"chain", [&](std::string* failed) { return Texture::LoadTexture2D(std::vector<std::string>{path}, failed); },
         context(GL_MAX_TEXTURE_SIZE, "texture")},
        {"cube",
         [&](std::string* failed)
         {
             return Texture::LoadCubeTexture(Path(names[0]), path, Path(names[2]), Path(names[3]), Path(names[4]),
                                             Path(names[5]), false, failed);
         },
         context(GL_MAX_CUBE_MAP_TEXTURE_SIZE, "cube map face")},
    };
    for (const auto& l : loaders)
    {
        log.Clear();
        // Two of the loaders have no output for the failed file, so the name starts as the
        // expected one. For the chain and the cube, a different answer would show in the
        // comparison below.
        std::string failed = path;
        EXPECT_FALSE(l.load(&failed)) << l.loader;
        EXPECT_EQ(failed, path) << l.loader;
        // Exactly one line per refusal. A failure stops the test here, since the next line indexes
        // the log.
        ASSERT_EQ(log.Lines().size(), 1u) << l.loader << "\n" << log.Text();
        EXPECT_EQ(log.Lines()[0], l.warning) << l.loader;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << l.loader;
    }

    // Loading goes on: a sound image loads after it.
    ASSERT_TRUE(WriteSolidTestImage(Path("sound.tga"), 2, 2, kRed, 24));
    EXPECT_TRUE(Texture::LoadTexture2D(Path("sound.tga"), 0x2009, GL_BGR, GL_SRGB));
}

TEST_F(TextureTest, ChainsAndCubeMapsOfTheWrongSizesNameTheFileThatIsWrong)
{
    // A chain whose middle level is not half the first; a cube map whose front face is not square.
    std::vector<std::string> chain = {Path("c4.tga"), Path("c3.tga"), Path("c1.tga")};
    // Sides of 4, 3 and 1: level 1 has to be 2x2, so the middle file is the first that breaks the
    // chain.
    ASSERT_TRUE(WriteSolidTestImage(chain[0], 4, 4, kRed, 24));
    ASSERT_TRUE(WriteSolidTestImage(chain[1], 3, 3, kRed, 24));
    ASSERT_TRUE(WriteSolidTestImage(chain[2], 1, 1, kRed, 24));
    const char* names[6] = {"l.png", "f.png", "r.png", "b.png", "t.png", "d.png"};
    for (const char* name : names)
        ASSERT_TRUE(WriteSolidTestImage(Path(name), 2, 2, kBlack));
    // Replaces the square front face written by the loop. Its width still matches the other faces,
    // so only its height gives it away.
    ASSERT_TRUE(WriteSolidTestImage(Path("f.png"), 2, 1, kBlack));

    LogCapture log;
    std::string failed;
    EXPECT_FALSE(Texture::LoadTexture2D(chain, &failed));
    EXPECT_EQ(failed, chain[1]);
    EXPECT_TRUE(log.Contains("WARNING: Texture file '" + chain[1] +
                             "' is 3x3 pixels where level 1 of its mipmap chain must be 2x2, half the 4x4 of level 0 "
                             "in '" +
                             chain[0] + "'; the chain is not loaded"))
        << log.Text();

    // Cleared so that the name left by the chain cannot be mistaken for the answer of the cube
    // loader.
    failed.clear();
    EXPECT_FALSE(Texture::LoadCubeTexture(Path(names[0]), Path(names[1]), Path(names[2]), Path(names[3]),
                                          Path(names[4]), Path(names[5]), true, &failed));
    EXPECT_EQ(failed, Path("f.png"));
    EXPECT_TRUE(log.Contains("WARNING: Texture file '" + Path("f.png") +
                             "' is 2x1 pixels where a face of its cube map must be square and the size of the "
                             "others (2x2); the cube map is not loaded"))
        << log.Text();
    // One line for the chain and one for the cube map: a wrong size is reported once, without a
    // second message.
    EXPECT_EQ(log.Lines().size(), 2u) << log.Text();

    // A missing face is named too (without a line: the caller reports the missing file).
    log.Clear();
    // The front face is made square again, so the missing back face is the only thing wrong.
    // `failed` still names f.png here and must be overwritten.
    ASSERT_TRUE(WriteSolidTestImage(Path("f.png"), 2, 2, kBlack));
    EXPECT_FALSE(Texture::LoadCubeTexture(Path(names[0]), Path(names[1]), Path(names[2]), Path("missing.png"),
                                          Path(names[4]), Path(names[5]), false, &failed));
    EXPECT_EQ(failed, Path("missing.png"));
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
    // With the six files sound and of one size the same call succeeds, which shows that the
    // refusals came from the files alone.
    EXPECT_TRUE(Texture::LoadCubeTexture(Path(names[0]), Path(names[1]), Path(names[2]), Path(names[3]), Path(names[4]),
                                         Path(names[5]), false));
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
}

// Three faces of one size and three of another: of two sizes that as many faces share, the one
// met first (in the cube map's order of faces) is the size, and the first face off it is named;
// neither the smaller nor the larger size, nor the first face named in the arguments.
TEST_F(TextureTest, OfTwoFaceSizesThatTieTheFirstMetIsTheSizeAndTheFirstFaceOffItIsNamed)
{
    // One arrangement of six face sizes, with the file that must be named (`odd`), the side of
    // that file and the side taken as the size of the cube map.
    struct TieRow
    {
        const char* name;
        int sides[6]; ///< left, front, right, back, top, bottom
        const char* odd;
        int oddSide;
        int size;
    };
    // Arguments: left, front, right, back, top, bottom; read as +X right, -X left, +Y top,
    // -Y bottom, +Z back, -Z front.
    const TieRow rows[] = {
        {"right, left and top are 2x2 and come first; bottom is the first face of the other size",
         {2, 4, 2, 4, 2, 4},
         "d.png",
         4,
         2},
        {"right is 4x4 and comes first; left, the first face named, is the first of the smaller size",
         {2, 4, 4, 2, 4, 2},
         "l.png",
         2,
         4},
    };
    const char* names[6] = {"l.png", "f.png", "r.png", "b.png", "t.png", "d.png"};
    for (const TieRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Each row rewrites the same six files, so nothing of the previous arrangement remains.
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(WriteSolidTestImage(Path(names[i]), row.sides[i], row.sides[i], kBlack));
        LogCapture log;
        std::string failed;
        EXPECT_FALSE(Texture::LoadCubeTexture(Path(names[0]), Path(names[1]), Path(names[2]), Path(names[3]),
                                              Path(names[4]), Path(names[5]), false, &failed));
        EXPECT_EQ(failed, Path(row.odd));
        const std::string odd = std::to_string(row.oddSide) + "x" + std::to_string(row.oddSide);
        const std::string size = std::to_string(row.size) + "x" + std::to_string(row.size);
        // Comparing the whole list shows that only the first odd face is reported, although three
        // faces differ from the chosen size.
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"WARNING: Texture file '" + Path(row.odd) + "' is " + odd +
                                                        " pixels where a face of its cube map must be square and "
                                                        "the size of the others (" +
                                                        size + "); the cube map is not loaded"});
    }
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
}

TEST_F(TextureTest, AnUncompressedImageShorterThanItsHeaderClaimsIsNotDecoded)
{
    // Generated images whose header claims more pixels than the file holds: the image library
    // cleared the claimed size and read what it could, so part of the texture was black.
    struct Case
    {
        const char* generated;
        std::pair<size_t, uint16_t> damage; ///< offset and value of a side in the header
        const char* problem;
    };
    // Offsets 12 and 14 are the width and height of a TGA header, and 22 is the height of a BMP.
    // The bytes needed are width * height * 3: 1227 * 1024 * 3 = 3769344, against the 1024 * 1024
    // * 3 = 3145728 in the file. The pixel data itself is untouched, so only the claim grows.
    const Case cases[] = {
        {"textures/dude/head.tga",
         {12, 1227},
         "holds 3145728 bytes of pixels where the 1227x1024 pixels of 24 bits that its header claims need 3769344"},
        {"textures/dude/head.tga",
         {12, 1119},
         "holds 3145728 bytes of pixels where the 1119x1024 pixels of 24 bits that its header claims need 3437568"},
        {"textures/white.tga",
         {14, 35},
         "holds 768 bytes of pixels where the 16x35 pixels of 24 bits that its header claims need 1680"},
        {"textures/rg_noise_819rot.bmp",
         {22, 300},
         "holds 196608 bytes of pixels where the 256x300 pixels of 24 bits that its header claims need 230400"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.problem);
        const std::string generated = c.generated;
        // Keeps the extension of the generated file, .tga or .bmp, so the copy differs from it
        // only in the header.
        const std::string path = Path("damaged" + generated.substr(generated.rfind('.')));
        WriteBytes(path, GeneratedFileBytes(generated, {c.damage}));

        // As the catalogue loads it: decoded on a worker without a line, refused at the upload.
        LogCapture log;
        // Splits the load in two so that the moment of logging can be checked: decoding stays
        // silent, and the upload reports.
        std::optional<Texture::Decoded2D> decoded = Texture::Decode2D(path, 0x2009, GL_BGR, GL_SRGB);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_FALSE(decoded->image);
        EXPECT_TRUE(log.Lines().empty()) << log.Text();
        EXPECT_FALSE(Texture::Upload2D(*decoded));
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"WARNING: Texture file '" + path + "' " + c.problem +
                                                        "; it is not decoded"});
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        // Loading goes on: the file as generated loads after it, without a line.
        log.Clear();
        // Reads the generated file itself and not the copy, which shows that the damage was the
        // only reason for the refusal.
        EXPECT_TRUE(Texture::LoadTexture2D(DataDir() + "/" + generated, 0x2009, GL_BGR, GL_SRGB));
        EXPECT_TRUE(log.Lines().empty()) << log.Text();
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(TextureTest, AMipmapChainThatDoesNotHalveNamesBothLevelsByFile)
{
    // Copies of the generated normal-map chain of the companion cube, 256x256 down to 1x1.
    std::vector<std::string> generated;
    std::vector<std::string> chain;
    // Gives nine files, index k having a side of 256 >> k: index 1 is 128, index 3 is 32, index 4
    // is 16. The loop ends when 1 / 2 becomes 0.
    for (int size = 256; size >= 1; size /= 2)
    {
        generated.push_back("textures/cgbox/cgboxnm" + std::to_string(size) + "_NRM.tga");
        chain.push_back(Path("cgboxnm" + std::to_string(size) + "_NRM.tga"));
        WriteBytes(chain.back(), GeneratedFileBytes(generated.back()));
    }
    // The damaged file and the file named as failed are kept apart, because a size mismatch is
    // found at the level after the one that was replaced when level 0 is at fault.
    struct Case
    {
        const char* what;
        size_t level;      ///< the damaged file
        std::string bytes; ///< what it holds
        size_t failed;     ///< the level the loader answers as failed
        std::string line;
    };
    // In the third case level 0 holds the 128x128 file, so level 1, still 128x128, is the first
    // that is not half of its predecessor. In the fourth, level 3 holds the 16x16 file where level
    // 2 of 64x64 calls for 32x32. The first two fail earlier, on the byte count of level 0 alone.
    const Case cases[] = {
        // Level 0 then claims more rows than it holds: refused by its header before the sizes
        // are compared (the line used to name level 1 alone).
        {"level-0 height 10240", 0, GeneratedFileBytes(generated[0], {{14, 10240}}), 0,
         "WARNING: Texture file '" + chain[0] +
             "' holds 196608 bytes of pixels where the 256x10240 pixels of 24 bits that its header claims need "
             "7864320; it is not decoded"},
        // Or fewer rows than it holds: refused by its header too, the rows would be sheared.
        {"level-0 height 128", 0, GeneratedFileBytes(generated[0], {{14, 128}}), 0,
         "WARNING: Texture file '" + chain[0] +
             "' holds 196608 bytes of pixels where the 256x128 pixels of 24 bits that its header claims need "
             "98304; it is not decoded"},
        // A sound file of another size: level 1 no longer halves level 0, and both are named.
        {"level 0 of 128x128", 0, GeneratedFileBytes(generated[1]), 1,
         "WARNING: Texture file '" + chain[1] +
             "' is 128x128 pixels where level 1 of its mipmap chain must be 64x64, half the 128x128 of level 0 in '" +
             chain[0] + "'; the chain is not loaded"},
        // Each level is measured against the one before it.
        {"level 3 of 16x16", 3, GeneratedFileBytes(generated[4]), 3,
         "WARNING: Texture file '" + chain[3] +
             "' is 16x16 pixels where level 3 of its mipmap chain must be 32x32, half the 64x64 of level 2 in '" +
             chain[2] + "'; the chain is not loaded"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Damages one file of the shared chain. The case puts the generated bytes back before it
        // ends, so each case starts from a sound chain.
        WriteBytes(chain[c.level], c.bytes);
        LogCapture log;
        std::string failed;
        EXPECT_FALSE(Texture::LoadTexture2D(chain, &failed));
        EXPECT_EQ(failed, chain[c.failed]);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

        // Loading goes on: the chain as generated loads, without a line.
        WriteBytes(chain[c.level], GeneratedFileBytes(generated[c.level]));
        // Drops the expected warning, so that the check for silence below sees only the load of
        // the restored chain.
        log.Clear();
        std::shared_ptr<Texture> sound = Texture::LoadTexture2D(chain);
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->GetWidth(), 256u);
        EXPECT_EQ(sound->GetHeight(), 256u);
        EXPECT_TRUE(log.Lines().empty()) << log.Text();
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(TextureTest, ACorruptJpegIsKeptWithAWarningNamingIt)
{
    // A sound JPEG whose entropy-coded data is cut short: the decoder fills the rest and only
    // says so through the image library's messages.
    std::vector<TestPixel> pixels;
    // A gradient gives data that varies over the picture. The largest value is 63 * 4 = 252, so
    // the casts to a byte lose nothing.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            pixels.push_back(TestPixel{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 128, 255});
    const std::string path = Path("damaged.jpg");
    ASSERT_TRUE(WriteTestImage(path, 64, 64, 24, pixels));
    {
        // The undamaged file must load without a line first, which ties the later warning to the
        // cut. The block ends this capture before the second one begins.
        LogCapture log;
        EXPECT_TRUE(Texture::LoadTexture2D(path, 0x2009, GL_BGR, GL_SRGB));
        EXPECT_TRUE(log.Lines().empty()) << log.Text();
    }
    const std::string bytes = ReadBytes(path);
    // Keeps the first two thirds of the file, so the frame header with the sides survives and the
    // picture still reports 64 pixels.
    WriteBytes(path, bytes.substr(0, bytes.size() * 2 / 3));

    LogCapture log;
    std::shared_ptr<Texture> texture = Texture::LoadTexture2D(path, 0x2009, GL_BGR, GL_SRGB);
    // Unlike a file whose header and size disagree, this one still gives a texture: the damage is
    // only reported.
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetWidth(), 64u);
    ASSERT_EQ(log.Lines().size(), 1u) << log.Text();
    // rfind with position 0 tests whether the line starts with the text. The words of the image
    // library in the middle are left out of the comparison; only the fixed start and the closing
    // remark are checked.
    EXPECT_EQ(log.Lines()[0].rfind("WARNING: Texture file '" + path + "' is damaged; the image library reports: ", 0),
              0u)
        << log.Text();
    EXPECT_NE(log.Lines()[0].find("; it is used as decoded"), std::string::npos) << log.Text();
}

TEST_F(TextureTest, MovingATextureLeavesTheSourceEmpty)
{
    ASSERT_TRUE(WriteSolidTestImage(Path("m.png"), 2, 2, kRed));
    std::shared_ptr<Texture> texture = Texture::LoadTexture2D(Path("m.png"), 0x2, GL_BGR, GL_RGB);
    ASSERT_TRUE(texture);
    // Taken before the move, since the source no longer knows it afterwards.
    const GLuint handle = texture->GetHandle();
    // The move empties the Texture object that the shared pointer still owns, so reading its
    // handle through the pointer remains valid.
    Texture moved(std::move(*texture));
    EXPECT_EQ(texture->GetHandle(), 0u);
    EXPECT_EQ(moved.GetHandle(), handle);
    // Destroys the emptied source while `moved` is alive. Had the source kept the handle, its
    // destructor would delete the texture that `moved` now owns, and glIsTexture would answer
    // false.
    texture.reset();
    EXPECT_TRUE(glIsTexture(handle)) << "the empty source deletes nothing";
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace
} // namespace tav
