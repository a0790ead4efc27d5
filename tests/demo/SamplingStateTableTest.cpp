// The sampling state of every kind of texture and render target the program makes and a sampler
// reads, in one table: target, internal format, levels, wraps, minification and magnification
// filters and compare mode, as the render-texture factories, the texture loaders (with the
// catalogue's flags) and the draws' placeholders set them, and the comparison sampler object the
// shadow lookups read the maps through. The driver compiles every program for
// these values, and the picture depends on them: a colour attachment that magnified with nearest
// filtering would show blocks in every pass that reads it.
#include "assets/RenderTexture.h"
#include "assets/Texture.h"
#include "demo/ShaderCatalogue.h"
#include "scene/DirectionalLight.h"
#include "scene/LightData.h"
#include "scene/ShadowCamera.h"
#include "shading/BlinnPhongShader.h"
#include "shading/LightUniforms.h"
#include "shading/PlaceholderTextures.h"
#include "shading/SamplerTable.h"
#include "tests/assets/TestImages.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TestPaths.h"
#include "tests/support/TextureState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tav
{
namespace
{

/// What a sampler reading the texture is given: the texture's state as the table lists it (its
/// size left out), with the target it is bound to.
struct Sampling
{
    GLenum target = 0;
    TextureState state;
};

std::ostream& operator<<(std::ostream& out, const Sampling& sampling)
{
    const TextureState& s = sampling.state;
    return out << std::hex << "target 0x" << sampling.target << ", format 0x" << s.internalFormat << std::dec << ", "
               << s.levels << " levels" << std::hex << ", wrap 0x" << s.wrapS << "/0x" << s.wrapT << "/0x" << s.wrapR
               << ", min 0x" << s.minFilter << ", mag 0x" << s.magFilter << ", compare 0x" << s.compareMode << "/0x"
               << s.compareFunc << std::dec;
}

/// What the row compares of a state read from GL: no size, and wrapR and the compare function
/// only where the row gives them (2D textures never read wrapR).
Sampling AsTheRowReads(GLenum target, TextureState state, const Sampling& expected)
{
    state.width = 0;
    state.height = 0;
    if (expected.state.wrapR == 0)
        state.wrapR = 0;
    if (expected.state.compareFunc == 0)
        state.compareFunc = 0;
    return {target, state};
}

/// The state of a texture as GL reports it.
Sampling Read(GLenum target, GLuint texture, const Sampling& expected)
{
    glBindTexture(target, texture);
    const TextureState state = ReadBoundTexture(target);
    glBindTexture(target, 0);
    return AsTheRowReads(target, state, expected);
}

bool operator==(const Sampling& a, const Sampling& b)
{
    const TextureState& x = a.state;
    const TextureState& y = b.state;
    return a.target == b.target && x.internalFormat == y.internalFormat && x.levels == y.levels &&
           x.wrapS == y.wrapS && x.wrapT == y.wrapT && x.wrapR == y.wrapR && x.minFilter == y.minFilter &&
           x.magFilter == y.magFilter && x.compareMode == y.compareMode && x.compareFunc == y.compareFunc;
}

/// A row's state: target, format, levels, wraps (wrapR 0: not compared), filters, compare mode.
Sampling State(GLenum target, GLint format, GLint levels, GLint wrapS, GLint wrapT, GLint wrapR, GLint minFilter,
               GLint magFilter, GLint compareMode)
{
    Sampling s;
    s.target = target;
    s.state.internalFormat = format;
    s.state.levels = levels;
    s.state.wrapS = wrapS;
    s.state.wrapT = wrapT;
    s.state.wrapR = wrapR;
    s.state.minFilter = minFilter;
    s.state.magFilter = magFilter;
    s.state.compareMode = compareMode;
    return s;
}

constexpr GLint CLAMP = GL_CLAMP_TO_EDGE;
constexpr GLint LINEAR = GL_LINEAR;
constexpr GLint NEAREST = GL_NEAREST;
constexpr GLint NONE = GL_NONE;

Sampling Flat(GLint format, GLint wrap, GLint filter)
{
    return State(GL_TEXTURE_2D, format, 1, wrap, wrap, 0, filter, filter, NONE);
}
Sampling Cube(GLint format)
{
    return State(GL_TEXTURE_CUBE_MAP, format, 1, CLAMP, CLAMP, CLAMP, LINEAR, LINEAR, NONE);
}

/// A kind of texture: how to make one (it answers the target and the GL name, kept alive by
/// the owner it fills in) and the state the table gives it. A row whose name is a sampler object
/// reads that object's parameters (it has no target, format or levels).
struct Row
{
    const char* kind;
    std::function<std::pair<GLenum, GLuint>(std::shared_ptr<void>& owner, const std::string& dir)> make;
    Sampling expected;
    bool samplerObject = false;
};

/// The state a sampler object gives the units it is bound to.
Sampling ReadSamplerObject(GLuint sampler, const Sampling& expected)
{
    TextureState state;
    ReadSamplingParameters([sampler](GLenum name, GLint* value) { glGetSamplerParameteriv(sampler, name, value); },
                           state);
    return AsTheRowReads(0, state, expected);
}

/// The comparison sampler object a lit program's shadow slots are read through, as its light
/// uniforms make it for a slot that is on (the sun's, with a 64 x 64 map).
Row CompareSampler(const char* kind, Sampling expected)
{
    return {kind,
            [](std::shared_ptr<void>& owner, const std::string&)
            {
                struct Made
                {
                    std::shared_ptr<BlinnPhongShader> program = LoadCatalogueStages<BlinnPhongShader>(
                        "blinnphong", SourceDir() + "/shader/", "blinnphong.vert", "blinnphong.frag", nullptr);
                    DirectionalLight sun{1.0f, 0.0f, glm::vec3(0, 0, -1)};
                    LightUniforms uniforms;
                    SamplerTable samplers;
                };
                auto made = std::make_shared<Made>();
                owner = made;
                ShadowCamera* camera = made->sun.CreateShadowCamera(64, 64);
                if (!made->program || !camera)
                    return std::make_pair(GLenum(0), 0u);
                LightData lights;
                lights.AddDirectionalLight(&made->sun);
                lights.SetDirectionalLightShadow(&made->sun);
                const GLuint program = made->program->m_programHandle;
                glUseProgram(program);
                made->uniforms.LoadShadowLocations([program](const char* name)
                                                   { return glGetUniformLocation(program, name); },
                                                   made->samplers, 4, SamplerTable::Kind::Shadow);
                made->samplers.BindForDraw();
                made->uniforms.UploadComparedShadowSlots(lights, made->samplers);
                made->uniforms.ReleaseShadowSamplers();
                glUseProgram(0);
                glActiveTexture(GL_TEXTURE0);
                return std::make_pair(GLenum(0), made->uniforms.GetCompareSampler());
            },
            expected, true};
}

std::shared_ptr<void> Own(RenderTexture* target)
{
    return std::shared_ptr<void>(target, [](void* p) { delete static_cast<RenderTexture*>(p); });
}

/// A render target's colour (or depth) texture.
Row Target(const char* kind, std::function<RenderTexture*()> make, bool depth, Sampling expected)
{
    return {kind,
            [make, depth](std::shared_ptr<void>& owner, const std::string&)
            {
                RenderTexture* target = make();
                owner = Own(target);
                const GLenum textureTarget = target && target->GetKind() == 1 ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
                return std::make_pair(textureTarget,
                                      target ? (depth ? target->GetDepthTexture() : target->GetColorTexture()) : 0u);
            },
            expected};
}

/// An image file loaded with the catalogue's flags and formats (64 x 64, so seven levels).
Row Image(const char* kind, TextureFlags flags, GLenum format, GLenum internalFormat, Sampling expected)
{
    return {kind,
            [=](std::shared_ptr<void>& owner, const std::string& dir)
            {
                const bool alpha = format == GL_RGBA || format == GL_BGRA;
                const std::string file = dir + "/" + std::to_string(flags) + (alpha ? ".tga" : ".png");
                WriteSolidTestImage(file, 64, 64, TestPixel{200, 100, 50, 255}, alpha ? 32 : 24);
                std::shared_ptr<Texture> texture = Texture::LoadTexture2D(file, flags, format, internalFormat);
                owner = texture;
                return std::make_pair(GLenum(GL_TEXTURE_2D), texture ? texture->GetHandle() : 0u);
            },
            expected};
}

Row Placeholder(const char* kind, PlaceholderTextures::Kind which, Sampling expected)
{
    return {kind,
            [which](std::shared_ptr<void>&, const std::string&)
            {
                const GLenum target = which == PlaceholderTextures::Kind::ColorCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
                return std::make_pair(target, PlaceholderTextures::Get(which));
            },
            expected};
}

std::vector<Row> Table()
{
    const Sampling depth = Flat(GL_DEPTH_STENCIL, CLAMP, LINEAR);
    Sampling shadowPlaceholder = Flat(GL_DEPTH24_STENCIL8, CLAMP, LINEAR);
    shadowPlaceholder.state.compareMode = GL_COMPARE_REF_TO_TEXTURE;
    Sampling cubeDepth = Cube(GL_DEPTH_STENCIL);
    Sampling comparing = State(0, 0, 0, CLAMP, CLAMP, 0, LINEAR, LINEAR, GL_COMPARE_REF_TO_TEXTURE);
    comparing.state.compareFunc = GL_LEQUAL;
    return {
        // The render-texture factories, with the formats of the scenes' targets.
        Target("colour and depth, sRGB colour (scene, mirror)",
               [] { return RenderTexture::GenerateColorDepth(GL_SRGB, 64, 32); }, false, Flat(GL_SRGB, CLAMP, LINEAR)),
        Target("colour and depth, its depth", [] { return RenderTexture::GenerateColorDepth(GL_SRGB, 64, 32); }, true,
               depth),
        Target("colour and depth, float colour (normal and depth)",
               [] { return RenderTexture::GenerateColorDepth(GL_RGBA32F, 64, 32); }, false,
               Flat(GL_RGBA32F, CLAMP, LINEAR)),
        Target("colour only, RGB (SSAO, blur)", [] { return RenderTexture::GenerateColorOnly(GL_RGB, 64, 32); }, false,
               Flat(GL_RGB, CLAMP, LINEAR)),
        Target("colour only, sRGB (heat mask, god-ray mask)",
               [] { return RenderTexture::GenerateColorOnly(GL_SRGB, 64, 32); }, false, Flat(GL_SRGB, CLAMP, LINEAR)),
        Target("depth only (shadow maps)", [] { return RenderTexture::GenerateDepthOnly(GL_DEPTH_COMPONENT, 64, 64); },
               true, depth),
        Target("cube colour and depth, its colour", [] { return RenderTexture::GenerateCubeMapColorAndDepth(32, 32); },
               false, Cube(GL_SRGB)),
        // Trilinear with all its levels: a reflection that shows the captured faces much smaller.
        Target("cube colour with its smaller levels",
               [] { return RenderTexture::GenerateCubeMapColorAndDepth(32, 32, true); }, false,
               State(GL_TEXTURE_CUBE_MAP, GL_SRGB, 6, CLAMP, CLAMP, CLAMP, GL_LINEAR_MIPMAP_LINEAR, LINEAR, NONE)),
        Target("cube colour and depth, its depth", [] { return RenderTexture::GenerateCubeMapColorAndDepth(32, 32); },
               true, cubeDepth),
        // The loaders with the catalogue's flags (sized immutable storage).
        Image("colour image, mipmapped and repeated (0x2009)", 0x2009, GL_BGR, GL_SRGB,
              State(GL_TEXTURE_2D, GL_SRGB8, 7, GL_REPEAT, GL_REPEAT, 0, GL_LINEAR_MIPMAP_LINEAR, LINEAR, NONE)),
        Image("plain image (0x2)", 0x2, GL_BGR, GL_SRGB, Flat(GL_SRGB8, CLAMP, LINEAR)),
        Image("noise, nearest and repeated (0x2100)", 0x2100, GL_BGR, GL_RGB, Flat(GL_RGB8, GL_REPEAT, NEAREST)),
        Image("sprite with alpha, nearest (0x100)", 0x100, GL_RGBA, GL_SRGB_ALPHA, Flat(GL_SRGB8_ALPHA8, CLAMP, NEAREST)),
        Image("font atlas (0x2)", 0x2, GL_BGRA, GL_RGBA, Flat(GL_RGBA8, CLAMP, LINEAR)),
        {"normal-map chain (one file a level)",
         [](std::shared_ptr<void>& owner, const std::string& dir)
         {
             std::vector<std::string> files;
             for (int size = 8; size >= 1; size /= 2)
             {
                 files.push_back(dir + "/chain" + std::to_string(size) + ".png");
                 WriteSolidTestImage(files.back(), size, size, TestPixel{128, 128, 255, 255});
             }
             std::shared_ptr<Texture> texture = Texture::LoadTexture2D(files);
             owner = texture;
             return std::make_pair(GLenum(GL_TEXTURE_2D), texture ? texture->GetHandle() : 0u);
         },
         State(GL_TEXTURE_2D, GL_RGB, 4, GL_REPEAT, GL_REPEAT, 0, GL_LINEAR_MIPMAP_LINEAR, LINEAR, NONE)},
        {"cube texture (six faces)",
         [](std::shared_ptr<void>& owner, const std::string& dir)
         {
             std::vector<std::string> faces;
             for (int i = 0; i < 6; ++i)
             {
                 faces.push_back(dir + "/face" + std::to_string(i) + ".png");
                 WriteSolidTestImage(faces.back(), 8, 8, TestPixel{10, 20, 30, 255});
             }
             std::shared_ptr<Texture> texture =
                 Texture::LoadCubeTexture(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5], false);
             owner = texture;
             return std::make_pair(GLenum(GL_TEXTURE_CUBE_MAP), texture ? texture->GetHandle() : 0u);
         },
         Cube(GL_SRGB)},
        // What a draw binds for a sampler it has nothing to give.
        Placeholder("placeholder, 2D colour", PlaceholderTextures::Kind::Color2D, Flat(GL_RGBA8, CLAMP, LINEAR)),
        Placeholder("placeholder, cube colour", PlaceholderTextures::Kind::ColorCube, Cube(GL_RGBA8)),
        Placeholder("placeholder, raw depth", PlaceholderTextures::Kind::Depth, Flat(GL_DEPTH24_STENCIL8, CLAMP, LINEAR)),
        Placeholder("placeholder, compared depth", PlaceholderTextures::Kind::Shadow, shadowPlaceholder),
        // What the lit programs' shadow lookups read the maps through, whatever the maps' own state.
        CompareSampler("comparison sampler object (shadow lookups)", comparing),
    };
}

class SamplingStateTableTest : public GLTest
{
};

TEST_F(SamplingStateTableTest, EveryKindOfTextureSamplesAsTheTableSays)
{
    const std::string dir = MakeTempDir("sampling-state");
    for (const Row& row : Table())
    {
        std::shared_ptr<void> owner;
        const auto [target, texture] = row.make(owner, dir);
        ASSERT_NE(texture, 0u) << row.kind << ": not made";
        const Sampling found =
            row.samplerObject ? ReadSamplerObject(texture, row.expected) : Read(target, texture, row.expected);
        EXPECT_TRUE(found == row.expected) << row.kind << "\n  found:    " << found << "\n  expected: " << row.expected;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace
} // namespace tav
