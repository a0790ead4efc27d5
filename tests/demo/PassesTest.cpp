/*
 * Checks the render passes one by one on the pass scene: what GL state they leave, which pixels
 * they change and which they keep. A test usually draws through DrawIntoScene or DrawIntoWindow,
 * which clear a target, run the pass and read the colours back, and compares them with a picture
 * taken without the pass at places computed by ToPixel. SetDefaultState and ExpectDefaultState
 * frame the runs so that one pass's leftovers cannot hide in the next. The scene is built anew for
 * each test, so tests may move models, turn the camera or flip registry switches.
 */
#include "tests/demo/PassSceneTest.h"
#include "tests/demo/PassTestScene.h"

#include "assets/Material.h"
#include "assets/RenderTexture.h"
#include "assets/ResourceManager.h"
#include "assets/Texture.h"
#include "demo/passes/FrameBox.h"
#include "demo/passes/ScissorBox.h"
#include "effects/Text.h"
#include "engine/FourCC.h"
#include "engine/GlobalRegistry.h"
#include "engine/InputHelper.h"
#include "engine/LogCapture.h"
#include "engine/Window.h"
#include "scene/GameMesh.h"
#include "scene/GameModel.h"
#include "scene/QuakeCamera.h"
#include "scene/ShadowCamera.h"
#include "shading/LightVariant.h"
#include "shading/PlanarMirror.h"
#include "tests/support/FrameStateReading.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/PictureCompare.h"
#include "tests/support/TestPaths.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

namespace tav
{

namespace
{
constexpr int WIDTH = PassSceneTest::WIDTH;
constexpr int HEIGHT = PassSceneTest::HEIGHT;

using Pixel = std::array<uint8_t, 3>;

/// The colour attachment of a 2D target, bottom row first.
std::vector<Pixel> ReadColor(const RenderTexture& target)
{
    std::vector<Pixel> pixels(static_cast<size_t>(target.GetWidth() * target.GetHeight()));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.GetFrameBuffer());
    // Three-byte pixels make rows whose length need not be a multiple of four. With GL's default
    // alignment of 4 a row of 6 bytes would be padded to 8, and the vector, sized without padding,
    // would be overrun.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.GetWidth(), target.GetHeight(), GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return pixels;
}

Pixel At(const std::vector<Pixel>& pixels, const RenderTexture& target, int x, int y)
{
    // Takes the row length from the target, so it works for targets of another size than the
    // window. Row 0 is the bottom one: (10, 10) in a target 160 wide is element 1610. The
    // coordinates are not range-checked.
    return pixels[static_cast<size_t>(y * target.GetWidth() + x)];
}

/// Writes the picture as a PPM into $TAV_DUMP_DIR (when set), to look at it.
void Dump(const std::vector<Pixel>& pixels, const RenderTexture& target, const char* name)
{
    const char* dir = std::getenv("TAV_DUMP_DIR");
    if (!dir)
        return;
    std::ofstream out(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
    out << "P6\n" << target.GetWidth() << " " << target.GetHeight() << "\n255\n";
    // A PPM starts with the top row while the pixels start with the bottom one, so the rows are
    // written from last to first.
    for (int y = target.GetHeight() - 1; y >= 0; --y)
        out.write(reinterpret_cast<const char*>(&pixels[static_cast<size_t>(y * target.GetWidth())]),
                  target.GetWidth() * 3);
}

/// The fixed state every pass is entered with and must leave behind.
void SetDefaultState()
{
    // Depth range and clear depth are not set here although ExpectDefaultState checks them, so a
    // test that changes the clear depth has to put back 1.0 itself.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glEnable(GL_FRAMEBUFFER_SRGB);
    glViewport(0, 0, WIDTH, HEIGHT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

/// What a pass must leave as it found it: the frame's state as GL holds it (the scissor box while
/// its test is on, every switch the driver compiles for: ReadFrameState), the viewport, sRGB
/// writes and the sampler objects on the texture units.
struct FoundState
{
    FrameState frame;
    std::array<GLint, 4> viewport{};
    bool srgbWrites = false;
    std::vector<GLint> samplerObjects;

    bool operator==(const FoundState& other) const
    {
        // The sampler lists are compared unit by unit, so a sampler moved from one unit to another
        // counts as a difference too.
        return frame == other.frame && viewport == other.viewport && srgbWrites == other.srgbWrites &&
               samplerObjects == other.samplerObjects;
    }
};

FoundState ReadFoundState()
{
    FoundState state;
    state.frame = ReadFrameState();
    glGetIntegerv(GL_VIEWPORT, state.viewport.data());
    state.srgbWrites = glIsEnabled(GL_FRAMEBUFFER_SRGB) == GL_TRUE;
    GLint units = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
    GLint active = 0;
    // Asking for a unit's sampler means making that unit active. The active unit is remembered
    // here and selected again after the loop, so that taking the reading does not itself change
    // the state.
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // No more than 32 units are looked at, however many the driver offers; a sampler left on a
    // higher unit would go unnoticed.
    for (GLint unit = 0; unit < std::min(units, 32); ++unit)
    {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        GLint sampler = 0;
        glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
        state.samplerObjects.push_back(sampler);
    }
    glActiveTexture(static_cast<GLenum>(active));
    return state;
}

// Turns a reading into text for failure messages. Units without a sampler object are left out, and
// the driver switches are not listed; ExpectAsFound says separately when those differ.
std::string Describe(const FoundState& state)
{
    std::string text = "scissor box";
    if (const std::optional<FrameState::Box>& box = state.frame.GetBox())
        for (GLint v : {box->x, box->y, box->width, box->height})
            text += " " + std::to_string(v);
    else
        text += " none";
    text += ", viewport";
    for (GLint v : state.viewport)
        text += " " + std::to_string(v);
    text += state.srgbWrites ? ", sRGB writes" : ", no sRGB writes";
    text += ", sampler objects on units";
    for (size_t unit = 0; unit < state.samplerObjects.size(); ++unit)
        if (state.samplerObjects[unit] != 0)
            text += " " + std::to_string(unit);
    return text;
}

void ExpectAsFound(const FoundState& found, const std::string& pass)
{
    // The state is read once into a copy, so the comparison and the failure text speak of the same
    // reading.
    const FoundState left = ReadFoundState();
    EXPECT_TRUE(left == found) << pass << " found: " << Describe(found) << "\nleft: " << Describe(left)
                               << (left.frame.GetSwitches() != found.frame.GetSwitches() ? "\n(the switches differ)"
                                                                                         : "");
}

// Reads the state from GL itself and uses EXPECT throughout, so one run reports all the deviations
// of a pass. The comparison is with fixed values; ExpectAsFound compares with an earlier reading
// instead and also fits runs entered in another state.
void ExpectDefaultState(const std::string& pass)
{
    GLint frameBuffer = -1;
    // The start values here and below are ones that cannot pass, so a query that writes nothing
    // shows up as a failure.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &frameBuffer);
    EXPECT_EQ(frameBuffer, 0) << pass;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{0, 0, WIDTH, HEIGHT})) << pass;
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE)) << pass;
    GLint cull = 0, front = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &cull);
    glGetIntegerv(GL_FRONT_FACE, &front);
    EXPECT_EQ(cull, GL_BACK) << pass;
    EXPECT_EQ(front, GL_CCW) << pass;
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST)) << pass;
    GLboolean color[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, color);
    EXPECT_TRUE(color[0] && color[1] && color[2] && color[3]) << pass;
    GLboolean depth = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depth);
    EXPECT_TRUE(depth) << pass;
    EXPECT_FALSE(glIsEnabled(GL_POLYGON_OFFSET_FILL)) << pass;
    EXPECT_FALSE(glIsEnabled(GL_BLEND)) << pass;
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << pass;
    EXPECT_TRUE(glIsEnabled(GL_FRAMEBUFFER_SRGB)) << pass;
    GLint depthFunc = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LESS) << pass;
    GLfloat depthRange[2] = {-1.0f, -1.0f};
    glGetFloatv(GL_DEPTH_RANGE, depthRange);
    EXPECT_EQ(std::vector<GLfloat>(depthRange, depthRange + 2), (std::vector<GLfloat>{0.0f, 1.0f})) << pass;
    GLfloat clearDepth = -1.0f;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    EXPECT_EQ(clearDepth, 1.0f) << pass;
    // Picks up a GL error raised since the last check, including one from the queries above. The
    // error belongs to the named pass only if the state was clean on entry.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << pass;
}

/// Where a world point lands in a WIDTH x HEIGHT picture seen through the camera.
std::array<int, 2> ToPixel(Camera& camera, const glm::vec3& world)
{
    // Clip space is divided by w, brought from -1..1 to 0..1 and scaled to the picture; row 0 is
    // the bottom, as in the pixels read back. Straight ahead, (0, 0, -4) gives (80, 45), and the
    // middle of the box's front, (-1.5, 0, -5.5), gives (58, 45). The point must lie in front of
    // the camera: behind it w changes sign and the result is meaningless.
    const glm::vec4 clip = camera.GetProjectionMatrix() * camera.GetViewMatrix() * glm::vec4(world, 1.0f);
    return {static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * WIDTH),
            static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * HEIGHT)};
}

bool Near(const Pixel& a, const Pixel& b, int tolerance)
{
    return LevelsNear(a.data(), b.data(), a.size(), tolerance);
}

std::string ToString(const Pixel& p)
{
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
}

/// The pixels of a rectangle (x0 <= x < x1, y0 <= y < y1) that differ from the reference.
int CountChanged(const std::vector<Pixel>& pixels, const std::vector<Pixel>& reference, int x0, int y0, int x1, int y1)
{
    int changed = 0;
    // The rectangle is cut to the picture, so callers may pass one that reaches past an edge, such
    // as a margin around a projected point. An empty rectangle counts 0. Differences of up to 2
    // levels do not count, and both pictures must be WIDTH x HEIGHT.
    for (int y = std::max(y0, 0); y < std::min(y1, HEIGHT); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, WIDTH); ++x)
            if (!Near(pixels[static_cast<size_t>(y * WIDTH + x)], reference[static_cast<size_t>(y * WIDTH + x)], 2))
                ++changed;
    return changed;
}

// The sRGB decoding curve with its straight piece near black: a stored 128 is a linear 0.216, not
// 0.5.
double ToLinear(uint8_t v)
{
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int ToSrgb(double linear)
{
    // The inverse of ToLinear, rounded to the nearest level and clamped, so sums above 1 give 255.
    // A linear 0.5 becomes 188.
    const double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
    return static_cast<int>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0));
}

/// A 16 x 16 32-bit TGA: the left half opaque red, the right half fully transparent.
std::string WriteHalfRedTga(const std::string& dir)
{
    const std::string path = dir + "/half-red.tga";
    std::ofstream out(path, std::ios::binary);
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 16, 0, 32, 8};
    out.write(reinterpret_cast<const char*>(header), sizeof(header));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            // The bytes go blue, green, red, alpha, so the third one carries the red: x = 7 writes
            // 0, 0, 255, 255 and x = 8 four zeros. The rows are alike, so it makes no difference
            // whether the picture is read upwards or downwards.
            const uint8_t bgra[4] = {0, 0, uint8_t(x < 8 ? 255 : 0), uint8_t(x < 8 ? 255 : 0)};
            out.write(reinterpret_cast<const char*>(bgra), 4);
        }
    return path;
}
} // namespace

// Adds the default GL state on entry and the two drawing helpers to the scene fixture. The helpers
// return the pixels after unbinding, so a test can go on to other targets at once.
class PassesTest : public PassSceneTest
{
protected:
    PassesTest() : PassSceneTest("demo-passes") {}

    void SetUp() override
    {
        PassSceneTest::SetUp();
        // An ASSERT in the base SetUp returns from that function alone, so control arrives here
        // even when it failed. A missing scene is the sign of that.
        if (IsSkipped() || !m_scene)
            return;
        SetDefaultState();
    }

    void TearDown() override
    {
        m_window.reset();
        PassSceneTest::TearDown();
    }

    /// The scene target cleared to its clear colour; what the pass drew into it is read back.
    std::vector<Pixel> DrawIntoScene(const std::function<void()>& pass, const char* dumpName = nullptr)
    {
        // The pass is entered with the scene target bound and freshly cleared, colour and depth,
        // as it would be between BeginScenePass and EndScenePass. The depth stays in the target
        // after the call, so a test can still read it.
        RenderTexture& scene = *m_scene->GetTargets().GetSceneRT();
        scene.Bind();
        scene.Clear();
        pass();
        scene.Unbind();
        std::vector<Pixel> pixels = ReadColor(scene);
        if (dumpName)
            Dump(pixels, scene, dumpName);
        return pixels;
    }
    /// The scene target's picture right after its clear.
    std::vector<Pixel> ClearedScene()
    {
        // An empty pass gives the reference that the other pictures are compared with, taken by
        // the same path, so the clear colour's encoding cancels out.
        return DrawIntoScene([] {});
    }
    /// A window-sized sRGB target standing in for the window's frame buffer, bound and cleared
    /// to dark grey; what the pass drew over it is read back.
    std::vector<Pixel> DrawIntoWindow(const std::function<void()>& pass, const char* dumpName = nullptr)
    {
        // Made on first use and kept for the rest of the test, so several pictures taken in one
        // test share the target, and its size and format with it.
        if (!m_window)
        {
            m_window.reset(RenderTexture::GenerateColorDepth(GL_SRGB, WIDTH, HEIGHT));
            m_window->SetClearColor(0.05f, 0.05f, 0.05f, 1.0f);
        }
        m_window->Bind();
        glViewport(0, 0, WIDTH, HEIGHT);
        m_window->Clear();
        pass();
        m_window->Unbind();
        // Set again because the callback may have narrowed the viewport, as the overlay test does;
        // a following check expects the full window.
        glViewport(0, 0, WIDTH, HEIGHT);
        std::vector<Pixel> pixels = ReadColor(*m_window);
        if (dumpName)
            Dump(pixels, *m_window, dumpName);
        return pixels;
    }
    static Pixel PixelAt(const std::vector<Pixel>& pixels, int x, int y)
    {
        // Assumes a picture WIDTH pixels wide. For a target of another size, such as the mirror,
        // At has to be used.
        return pixels[static_cast<size_t>(y * WIDTH + x)];
    }
    static Pixel PixelAt(const std::vector<Pixel>& pixels, const std::array<int, 2>& at)
    {
        // Takes the result of ToPixel directly.
        return PixelAt(pixels, at[0], at[1]);
    }

    std::unique_ptr<RenderTexture> m_window;
};

// Runs each pass from the table twice, once in the plain default state and once inside a one-pixel
// frame box, and compares GL with what was found on entry. After that a complete Draw has to end
// in the default state too.
TEST_F(PassesTest, EveryPassLeavesTheDefaultState)
{
    PassTestScene& s = *m_scene;
    Camera& camera = *s.GetActiveCamera();
    LightData lights = s.MakeLightData(m_time);
    const double t = SceneT();
    // The entries capture the locals by reference and are run several times, so each has to set up
    // what it depends on. The composition entries also show the choice by scene time: 37.5 lies
    // after 37 and gets depth of field, 20 does not.
    const std::vector<std::pair<const char*, std::function<void()>>> passes = {
        {"SSAO pass", [&] { EXPECT_TRUE(s.m_ssaoPass.Run(camera, t, 0, 1.0f, 0.15f, 0.0001f, 0.01f)); }},
        {"SSAO apply", [&] { EXPECT_TRUE(s.m_ssaoApply.Run()); }},
        {"shadow-map pass", [&] { s.m_shadowPass.Run(*s.m_sun.GetShadowCamera(0), t); }},
        {"heat-mask pass", [&] { s.m_heatMaskPass.Run(camera, t); }},
        {"mirror pass", [&] { s.m_mirrorPass.Run(camera, lights, t); }},
        {"cube-map pass (lit)", [&] { s.m_litCubeMapPass.Run(glm::vec3(2, 0, -8), camera, lights, t); }},
        {"cube-map pass (unlit)", [&] { s.m_unlitCubeMapPass.Run(glm::vec3(2, 0, -8), t); }},
        {"glass pass", [&] { s.m_glassPass.Run(camera, lights, t); }},
        {"god-ray mask pass", [&] { s.m_godRayMaskPass.Run(camera, t); }},
        {"god-ray pass", [&] { s.m_godRayPass.Run(camera, glm::vec3(0, 5, -20), nullptr); }},
        {"blood-splatter pass", [&] { s.m_bloodSplatterPass.Run(t); }},
        {"composition pass (dof and heat)",
         [&] { EXPECT_EQ(s.m_compositionPass.Run(m_time, camera, 8.0f, 37.5), Composition::DofAndHeat); }},
        {"composition pass (heat)",
         [&] { EXPECT_EQ(s.m_compositionPass.Run(m_time, camera, 8.0f, 20.0), Composition::HeatDistortion); }},
        {"composition pass (plain copy)",
         [&] { EXPECT_EQ(s.m_plainCopyPass.Run(m_time, camera, 8.0f, 20.0), Composition::PlainCopy); }},
        {"window-pane pass", [&] { s.m_windowPass.Run(camera); }},
        {"particle pass", [&] { s.m_particlePass.Run(camera, lights); }},
        {"lit-model pass (normal mapping on)",
         [&]
         {
             // The switch is read from the registry, so it is set inside the entry; the second
             // round would otherwise run with the value the last entry left. TearDown puts the
             // saved value back.
             GlobalRegistry::GetInstance().m_normalMappingEnabled = true;
             s.m_litModelPass.Run(camera, lights, t);
         }},
        {"lit-model pass (normal mapping off)",
         [&]
         {
             GlobalRegistry::GetInstance().m_normalMappingEnabled = false;
             s.m_litModelPass.Run(camera, lights, t);
         }},
        {"solid-colour pass", [&] { s.m_solidColorPass.Run(camera, t, glm::vec4(1, 0, 0, 1)); }},
        {"overlay pass", [&] { s.m_overlayPass.Run(glm::vec4(0, 0, 0, 0.5f)); }},
        {"text pass", [&] { s.m_textPass.Run(camera.GetProjectionMatrix() * camera.GetViewMatrix()); }},
    };
    LogCapture log;
    // The state every pass is entered with is the one the frame's record holds: the passes that
    // capture name the record in their keys in place of reading GL.
    SetDefaultState();
    // Checked before the loops: if the default state and the frame's record differed from the
    // start, the comparisons after each pass would blame the passes for it.
    EXPECT_TRUE(ReadFrameState() == s.GetFrameState()) << "the default state is not the frame's record";
    for (const auto& [name, run] : passes)
    {
        // Reset before each entry, so that a state leaked by one pass is reported once and not
        // again for those after it.
        SetDefaultState();
        const FoundState found = ReadFoundState();
        run();
        ExpectDefaultState(name);
        ExpectAsFound(found, name);
        EXPECT_TRUE(ReadFrameState() == s.GetFrameState()) << name << " left another state than the frame's record";
    }
    // Entered with the frame's box set, as the warm-up enters every pass, each leaves that box set.
    for (const auto& [name, run] : passes)
    {
        SetDefaultState();
        // The box lasts until the end of the loop body and is then taken back. The scissor test is
        // on meanwhile, so ExpectDefaultState, which wants it off, cannot be used in this round.
        const FrameBox box(s.GetFrameState(), FrameBox::ONE_PIXEL);
        const FoundState found = ReadFoundState();
        run();
        ExpectAsFound(found, std::string(name) + " entered with a one-pixel frame box");
        EXPECT_TRUE(ReadFrameState() == s.GetFrameState())
            << name << " entered with a one-pixel frame box left another state than the frame's record";
    }
    EXPECT_EQ(log.Count(LOG_ERROR), 0u);
    // The count above covers lines logged as errors; searching the text also catches warnings and
    // messages that carry the word under another level.
    for (const std::string& line : log.Lines())
    {
        EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
        EXPECT_EQ(line.find("WARNING"), std::string::npos) << line;
    }

    // The whole frame too, as the scene's Draw orders the passes.
    SetDefaultState();
    // Shows that the passes fit together in frame order as well, since the loops above put the
    // state back between them.
    s.Draw(m_time);
    ExpectDefaultState("Draw");
    Dump(ReadColor(*s.GetTargets().GetSceneRT()), *s.GetTargets().GetSceneRT(), "scene");
    Dump(ReadColor(*s.GetTargets().GetSsaoRT()), *s.GetTargets().GetSsaoRT(), "ssao");
}

// A pass's own box narrows the frame's: its draws stay inside both, and the frame's box (or
// none) is back when it goes.
TEST_F(PassesTest, APassScissorsInsideTheFrameBox)
{
    // The scene's own record is used because ScissorBox reads the frame's box from it. The rows go
    // from no frame box over a single pixel to boxes that overlap in part or contain one another.
    FrameState& frame = m_scene->GetFrameState();
    using Box = FrameState::Box;
    struct Case
    {
        std::optional<Box> frameBox;
        Box rectangle;
        Box confined;
        const char* what;
    };
    // A box is x, y, width, height. In the fourth row the frame covers 5 to 25 both ways and the
    // rectangle x 10 to 40, y 0 to 10; what they share is x 10 to 25 and y 5 to 10, written {10,
    // 5, 15, 5}. Without a common part the result is an empty box and not a missing one, because a
    // missing box would let the pass draw everywhere.
    const std::vector<Case> cases = {
        {std::nullopt, {10, 20, 30, 40}, {10, 20, 30, 40}, "no frame box: the pass's own rectangle"},
        {FrameBox::ONE_PIXEL, {0, 0, 30, 40}, {0, 0, 1, 1}, "the frame's one pixel inside the rectangle"},
        {FrameBox::ONE_PIXEL, {10, 20, 30, 40}, {0, 0, 0, 0}, "the rectangle beside the frame's pixel: none of it"},
        {Box{5, 5, 20, 20}, {10, 0, 30, 10}, {10, 5, 15, 5}, "the part of the rectangle inside the frame's box"},
        {Box{5, 5, 20, 20}, {0, 0, 100, 100}, {5, 5, 20, 20}, "a rectangle around the frame's box: the box"},
    };
    for (const Case& c : cases)
    {
        SetDefaultState();
        frame.SetBox(c.frameBox);
        {
            // The inner scope ends this object's life before the check below, which is the moment
            // the frame's box has to be back in GL.
            ScissorBox scissor(frame);
            scissor.Confine(c.rectangle.x, c.rectangle.y, c.rectangle.width, c.rectangle.height);
            const std::optional<Box> confined = ReadFrameState().GetBox();
            // Has to be an ASSERT, because the next lines read through the optional.
            ASSERT_TRUE(confined.has_value()) << c.what;
            EXPECT_TRUE(*confined == c.confined) << c.what << ": " << confined->x << " " << confined->y << " "
                                                 << confined->width << " " << confined->height;
        }
        EXPECT_TRUE(ReadFrameState() == frame) << c.what << ": the frame's box is not back";
    }
    // The record belongs to the scene, so the last row's box is taken out again before the scene
    // is torn down.
    frame.SetBox(std::nullopt);
}

TEST_F(PassesTest, WithSsaoOffNoSsaoPassRuns)
{
    PassTestScene& s = *m_scene;
    RenderTexture& ssao = *s.GetTargets().GetSsaoRT();
    RenderTexture& scene = *s.GetTargets().GetSceneRT();
    const glm::vec4 marker(0.2f, 0.7f, 0.3f, 1.0f);
    // Fills a target with the marker through its own clear and then puts the clear colour back, so
    // that later clears of the same target are not affected.
    auto mark = [&](RenderTexture& target)
    {
        const glm::vec4 clear = target.GetClearColor();
        target.Bind();
        target.SetClearColor(marker);
        target.Clear();
        target.SetClearColor(clear);
        target.Unbind();
    };
    mark(ssao);
    mark(scene);
    // The reference is read back instead of computed from the marker, so the target's format and
    // encoding do not matter.
    const Pixel ssaoBefore = At(ReadColor(ssao), ssao, 10, 10);
    const Pixel sceneBefore = At(ReadColor(scene), scene, 10, 10);

    GlobalRegistry::GetInstance().m_ssaoEnabled = false;
    // An odd size that a pass would not choose itself. If the switched-off pass set up its target
    // before noticing the switch, the width would no longer be 7.
    glViewport(0, 0, 7, 7);
    EXPECT_FALSE(s.m_ssaoPass.Run(*s.GetActiveCamera(), SceneT(), 0, 1.0f, 0.15f, 0.0001f, 0.01f));
    scene.Bind();
    EXPECT_FALSE(s.m_ssaoApply.Run());
    scene.Unbind();
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 7);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(At(ReadColor(ssao), ssao, 10, 10), ssaoBefore);
    EXPECT_EQ(At(ReadColor(scene), scene, 10, 10), sceneBefore);

    // Switched on again, the pass writes its targets from the next call on.
    GlobalRegistry::GetInstance().m_ssaoEnabled = true;
    // The counter-check: the same pixel does change when SSAO is on, so the comparison above
    // cannot pass merely because this spot is never written.
    EXPECT_TRUE(s.m_ssaoPass.Run(*s.GetActiveCamera(), SceneT(), 0, 1.0f, 0.15f, 0.0001f, 0.01f));
    EXPECT_NE(At(ReadColor(ssao), ssao, 10, 10), ssaoBefore);
}

// The SSAO chain writes its targets whatever blending the pass before it left on.
TEST_F(PassesTest, SsaoSwitchesBlendingOffItself)
{
    PassTestScene& s = *m_scene;
    const SceneTargets& targets = s.GetTargets();
    // Returns both pictures of the chain. They are copies, so the second call does not overwrite
    // the result of the first.
    auto shoot = [&]
    {
        EXPECT_TRUE(s.m_ssaoPass.Run(*s.GetActiveCamera(), SceneT(), 0, 1.0f, 0.15f, 0.0001f, 0.01f));
        return std::make_pair(ReadColor(*targets.GetNormalDepthRT()), ReadColor(*targets.GetSsaoRT()));
    };
    const auto unblended = shoot();
    glEnable(GL_BLEND);
    // This blending adds to what is there. The targets still hold the first run's picture, so any
    // blended draw would come out brighter than the reference.
    glBlendFunc(GL_ONE, GL_ONE);
    const auto entered = shoot();
    // The pass was entered with blending on and has to leave it off, so this goes by the default
    // state and not by what was found.
    ExpectDefaultState("SSAO pass entered with blending on");
    EXPECT_EQ(entered.first, unblended.first) << "normal/depth";
    EXPECT_EQ(entered.second, unblended.second) << "occlusion";
}

// Works out where the pane must lie in the mirror picture and samples both sides of its edge:
// inside it the red wall shows, outside it the clear colour stays exactly.
TEST_F(PassesTest, MirrorKeepsTheClearColourOutsideThePanes)
{
    PassTestScene& s = *m_scene;
    RenderTexture& mirror = *s.GetTargets().GetMirrorRT();
    mirror.Bind();
    mirror.Clear();
    mirror.Unbind();
    const Pixel clear = At(ReadColor(mirror), mirror, 0, 0);

    s.m_mirrorPass.Run(*s.GetActiveCamera(), s.MakeLightData(m_time), SceneT());
    const std::vector<Pixel> pixels = ReadColor(mirror);
    Dump(pixels, mirror, "mirror");

    // The pane (x, y in -1..1 at z = -4) seen through the 60-degree camera with the window's aspect.
    const double f = 1.0 / std::tan(glm::radians(30.0));
    const double aspect = double(WIDTH) / double(HEIGHT);
    // Half the pane's extent in mirror pixels. In the 1024 x 512 target, with f = 1.732 and an
    // aspect of 1.778, this gives about 124.7 across and 110.9 up. The target's own shape does not
    // enter, since the window's aspect is what the camera uses.
    const double halfX = f / aspect / 4.0 * mirror.GetWidth() / 2.0;
    const double halfY = f / 4.0 * mirror.GetHeight() / 2.0;
    const double cx = mirror.GetWidth() / 2.0, cy = mirror.GetHeight() / 2.0;
    int inside = 0, outside = 0;
    for (int y = 0; y < mirror.GetHeight(); y += 4)
        for (int x = 0; x < mirror.GetWidth(); x += 4)
        {
            const double dx = std::abs(x + 0.5 - cx), dy = std::abs(y + 0.5 - cy);
            const Pixel p = At(pixels, mirror, x, y);
            // A band of 3 pixels on either side of the edge belongs to neither branch, so rounding
            // along the pane's outline cannot fail the test. ASSERT stops at the first wrong pixel
            // instead of reporting thousands.
            if (dx > halfX + 3 || dy > halfY + 3)
            {
                ++outside;
                ASSERT_EQ(p, clear) << "outside the pane at " << x << ", " << y;
            }
            else if (dx < halfX - 3 && dy < halfY - 3)
            {
                ++inside;
                // The red wall behind the camera, seen in the mirror.
                ASSERT_GT(p[0], p[1] + 40) << "inside the pane at " << x << ", " << y;
            }
        }
    // Guards against a test that checks nothing: if the geometry went wrong and one of the
    // branches were not reached, the loop would pass in silence.
    EXPECT_GT(inside, 100);
    EXPECT_GT(outside, 1000);
}

// With the camera turned away from the pane nothing can pass the pane mask: the target is
// cleared as before and nothing else is drawn. Turned back, the reflection is there again.
TEST_F(PassesTest, MirrorDrawsNothingButTheClearWhileNoPaneIsInView)
{
    PassTestScene& s = *m_scene;
    RenderTexture& mirror = *s.GetTargets().GetMirrorRT();
    int extras = 0;
    // Counts how often the pass calls its extras. Since they are called as part of drawing the
    // reflection, an unchanged count shows that the pass stopped before that.
    s.m_mirrorPass.SetExtras([&](const MirrorView&) { ++extras; });
    Camera& camera = *s.GetActiveCamera();
    const LightData lights = s.MakeLightData(m_time);

    s.m_mirrorPass.Run(camera, lights, SceneT());
    ASSERT_EQ(extras, 1);
    const std::vector<Pixel> inView = ReadColor(mirror);

    // Something in the target from before, which the pass must clear away.
    mirror.Bind();
    // Blue put in directly through GL, so the target's own clear colour stays as it was and the
    // pass has to use it.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    mirror.Unbind();
    camera.RotateY(180.0f);
    s.m_mirrorPass.Run(camera, lights, SceneT());
    EXPECT_EQ(extras, 1);
    const std::vector<Pixel> away = ReadColor(mirror);
    // The expected picture is made by the target's own Clear, after the pass's result has been
    // copied out.
    mirror.Bind();
    mirror.Clear();
    mirror.Unbind();
    EXPECT_EQ(away, ReadColor(mirror)) << "only the clear colour";
    ExpectDefaultState("mirror pass, no pane in view");

    camera.RotateY(-180.0f);
    s.m_mirrorPass.Run(camera, lights, SceneT());
    EXPECT_EQ(extras, 2);
    // Exact equality holds because both turns are half a circle and the lights and scene time are
    // the same as in the first run. It shows that the skipped run left nothing behind.
    EXPECT_EQ(ReadColor(mirror), inView);
}

TEST_F(PassesTest, MirrorExtrasSeeTheMirroredWindingAndCannotLeakState)
{
    PassTestScene& s = *m_scene;
    // The extras draw inside the panes only: the depth test of the mask is on.
    auto ExpectPaneMask = []
    {
        // Depth test on with GL_LESS is what keeps a draw within the panes while the extras run.
        GLint func = 0;
        glGetIntegerv(GL_DEPTH_FUNC, &func);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_EQ(func, GL_LESS);
    };
    // Both callbacks append here, so the list shows the order of the calls as well as the winding:
    // the mirrored extras come first.
    std::vector<GLint> windings;
    auto frontFace = []
    {
        GLint front = 0;
        glGetIntegerv(GL_FRONT_FACE, &front);
        return front;
    };
    s.m_mirrorPass.SetMirroredExtras(
        [&](const MirrorView& view)
        {
            // Reflected geometry has its winding turned round, so the front face must be clockwise
            // for these extras, or culling would remove the sides that face the viewer.
            windings.push_back(frontFace());
            ExpectPaneMask();
            // The callback gets the projection made for this mirror plane and not the camera's
            // plain one, so that its draws line up with the reflected models.
            EXPECT_EQ(view.projection, s.m_planarMirror->GetMirroredProjection(view.camera));
        });
    s.m_mirrorPass.SetExtras(
        [&](const MirrorView&)
        {
            windings.push_back(frontFace());
            ExpectPaneMask();
            // An extra that forgets to clean up.
            glFrontFace(GL_CW);
        });
    s.m_mirrorPass.Run(*s.GetActiveCamera(), s.MakeLightData(m_time), SceneT());
    // The first entry is the mirrored callback, the second the plain one, which is back to the
    // usual winding. The second then leaves clockwise set on purpose, and the check below wants it
    // repaired by the pass.
    EXPECT_EQ(windings, (std::vector<GLint>{GL_CW, GL_CCW}));
    ExpectDefaultState("mirror pass with extras");
}

TEST_F(PassesTest, UpdateFollowsTheActiveCamera)
{
    // The test feeds keys through its own m_input. If the registry held another helper, the scene
    // would listen to that one and the key presses below would have no effect.
    ASSERT_TRUE(m_registeredInput) << "another InputHelper is registered";
    // Heat sphere 10 units in front of the scripted camera.
    m_time.elapsed = 41.0;
    m_scene->Update(m_time);
    EXPECT_EQ(m_scene->GetActiveCamera(), &m_scene->GetDemoCamera());
    // At a distance of 10 this is 10 / 80 * 8.5 + 6.5 = 7.5625.
    EXPECT_FLOAT_EQ(m_scene->GetHeatFactor(), 10.0f / 80.0f * 8.5f + 6.5f);
    EXPECT_DOUBLE_EQ(m_scene->GetFlashTimer(), 41.0);
    EXPECT_TRUE(m_scene->IsFlashLit(m_time));
    // The flash began at 41.0, so 0.2 seconds later it has to be out again. The scene is not
    // updated in between: the answer follows from the time that is passed in.
    m_time.elapsed = 41.2;
    EXPECT_FALSE(m_scene->IsFlashLit(m_time));

    // Enter, pressed and released, swaps the cameras each time it goes down.
    struct KeySource
    {
        // Replaces the keyboard for the lifetime of this object. The callback refers to the
        // caller's flag, so the destructor has to remove it; otherwise later tests would read a
        // flag that is gone.
        explicit KeySource(bool& enter)
        {
            Window::SetKeySource([&enter](int key) { return key == GLFW_KEY_ENTER && enter ? 1 : 0; });
        }
        ~KeySource() { Window::SetKeySource({}); }
    };
    bool enter = false;
    // Declared after the flag and so destroyed before it, which keeps the reference in the
    // callback valid for as long as it is installed.
    KeySource keys(enter);
    auto frame = [&](bool down)
    {
        // One frame: the input helper takes in the key first, then the scene reacts to it. In the
        // other order the scene would see the press a frame late.
        enter = down;
        m_input.Update(m_time);
        m_scene->Update(m_time);
    };
    frame(true);
    ASSERT_EQ(m_scene->GetActiveCamera(), m_scene->GetQuakeCamera());
    const glm::vec3 toSphere = glm::vec3(0.0f, 0.0f, -10.0f) - m_scene->GetQuakeCamera()->GetWorldPosition();
    // Makes sure the next check can tell the cameras apart: at nearly the same distance both would
    // give the same heat factor.
    ASSERT_GT(std::abs(glm::length(toSphere) - 10.0f), 1.0f) << "the free-fly camera starts elsewhere";
    EXPECT_FLOAT_EQ(m_scene->GetHeatFactor(), SceneBase::HeatFactorForDistance(glm::length(toSphere)));
    frame(true); // held: no second swap
    EXPECT_EQ(m_scene->GetActiveCamera(), m_scene->GetQuakeCamera());
    // The key has to be seen as released once before the next press counts, so this frame cannot
    // be dropped.
    frame(false);
    frame(true);
    EXPECT_EQ(m_scene->GetActiveCamera(), &m_scene->GetDemoCamera());
    EXPECT_FLOAT_EQ(m_scene->GetHeatFactor(), 10.0f / 80.0f * 8.5f + 6.5f);
}

// Samples the mask's middle row 4 pixels to the right and to the left of the centre column 80.
// Both points lie within the sphere's radius of about 7.8, but the box reaches from the left up to
// the centre and covers one of them.
TEST_F(PassesTest, HeatMaskHidesTheSphereBehindABlackOccluder)
{
    PassTestScene& s = *m_scene;
    RenderTexture& mask = *s.GetTargets().GetHeatMaskRT();
    s.m_heatMaskPass.Run(*s.GetActiveCamera(), SceneT());
    std::vector<Pixel> pixels = ReadColor(mask);
    Dump(pixels, mask, "heatmask");

    // The mask is the window's size: the sphere is about 7.8 pixels in radius around the centre;
    // the box hides its left half.
    EXPECT_EQ(mask.GetWidth(), WIDTH);
    EXPECT_EQ(mask.GetHeight(), HEIGHT);
    const Pixel visible = At(pixels, mask, 84, 44);
    const Pixel hidden = At(pixels, mask, 76, 44);
    // The sphere glows in pure blue, so its channel tells it from the black of the box and of the
    // clear.
    EXPECT_GT(visible[2], 128);
    EXPECT_EQ(hidden, (Pixel{0, 0, 0}));
    EXPECT_EQ(At(pixels, mask, 120, 44), (Pixel{0, 0, 0}));

    // Without the occluder the same pixel shows the sphere.
    s.m_box->SetPosition(glm::vec3(0.0f, 100.0f, -6.0f));
    // The box now stands 100 units up, far outside the picture, and nothing else in the scene
    // changed.
    SetDefaultState();
    s.m_heatMaskPass.Run(*s.GetActiveCamera(), SceneT());
    pixels = ReadColor(mask);
    EXPECT_GT(At(pixels, mask, 76, 44)[2], 128);
}

// The occluders are drawn only over the sphere's pixels: the same mask as drawing them over the
// whole of it, from fewer primitives when they stand beside the sphere.
TEST_F(PassesTest, HeatMaskOccludersConfinedToTheSphereGiveTheSameMask)
{
    PassTestScene& s = *m_scene;
    RenderTexture& mask = *s.GetTargets().GetHeatMaskRT();
    // Counts the primitives that reach rasterizer setup, which shows work saved even where the
    // picture stays the same.
    GLuint query = 0;
    glGenQueries(1, &query);
    // Draws the mask with or without the confinement, returns the picture and writes the count to
    // primitives. The query encloses Run alone, and fetching the result waits until the GPU has
    // finished.
    auto shoot = [&](bool confined, GLuint& primitives)
    {
        s.m_heatMaskPass.SetConfinesOccluders(confined);
        SetDefaultState();
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        s.m_heatMaskPass.Run(*s.GetActiveCamera(), SceneT());
        glEndQuery(GL_PRIMITIVES_GENERATED);
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
        ExpectDefaultState("heat-mask pass");
        return ReadColor(mask);
    };
    struct Case
    {
        glm::vec3 boxAt;
        bool fewer; ///< the box lies outside the sphere's pixels
        const char* what;
    };
    // The confinement goes by the place in the picture and not by depth: the box behind the sphere
    // hides nothing but covers the same pixels, so it is drawn in both runs. For the box at x = -4
    // the nearest edge stays left of column 51, while the sphere begins near column 72.
    for (const Case& c :
         {Case{{-1.0f, 0.0f, -6.0f}, false, "hiding the sphere's left half"},
          Case{{0.0f, 0.0f, -14.0f}, false, "behind the sphere"}, Case{{-4.0f, 0.0f, -6.0f}, true, "beside the sphere"},
          Case{{0.0f, 2.5f, -6.0f}, true, "above the sphere"}})
    {
        SCOPED_TRACE(c.what);
        s.m_box->SetPosition(c.boxAt);
        GLuint everywhere = 0, confined = 0;
        const std::vector<Pixel> whole = shoot(false, everywhere);
        // The whole pictures must be equal, without tolerance: leaving occluders out may save work
        // but not change a pixel.
        EXPECT_EQ(shoot(true, confined), whole);
        if (c.fewer)
            EXPECT_LT(confined, everywhere);
        else
            EXPECT_EQ(confined, everywhere);
    }
    s.m_heatMaskPass.SetConfinesOccluders(true);
    glDeleteQueries(1, &query);
}

// A sphere out of view leaves nothing in the mask but its clear, whatever was there before; a
// mask already left black is kept.
TEST_F(PassesTest, HeatMaskIsOnlyClearedWhileTheSphereIsOutOfView)
{
    // Goes through three situations in turn: the sphere leaves the view, stays away, and stays
    // away after something else wrote to the mask. The order matters, because each step builds on
    // what the pass remembers from the one before.
    PassTestScene& s = *m_scene;
    RenderTexture& mask = *s.GetTargets().GetHeatMaskRT();
    s.m_heatMaskPass.Run(*s.GetActiveCamera(), SceneT());
    // Shows that there was a sphere in the mask to clear away.
    EXPECT_GT(At(ReadColor(mask), mask, 84, 44)[2], 128);

    Camera& camera = *s.GetActiveCamera();
    camera.RotateY(180.0f); // the sphere behind it
    s.m_heatMaskPass.Run(camera, SceneT());
    const std::vector<Pixel> pixels = ReadColor(mask);
    for (const Pixel& p : pixels)
        ASSERT_EQ(p, (Pixel{0, 0, 0}));
    ExpectDefaultState("heat-mask pass, sphere out of view");

    // Still out of view: the black mask is left as it is, not even bound.
    const uint64_t cleared = mask.GetContentVersion();
    SetDefaultState();
    s.m_heatMaskPass.Run(camera, SceneT());
    EXPECT_EQ(mask.GetContentVersion(), cleared);
    ExpectDefaultState("heat-mask pass, mask kept");

    // Something else drew into it since: it is cleared again.
    mask.Bind();
    // White is the opposite of the expected black, so a pass that still relied on its earlier
    // clear would fail at the first pixel.
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    mask.Unbind();
    SetDefaultState();
    s.m_heatMaskPass.Run(camera, SceneT());
    for (const Pixel& p : ReadColor(mask))
        ASSERT_EQ(p, (Pixel{0, 0, 0}));
}

TEST_F(PassesTest, ModelsOutOfTheViewAreToldApart)
{
    PassTestScene& s = *m_scene;
    Camera& camera = *s.GetActiveCamera();
    // The matrix is built anew on each call, so the same helper answers for the camera after it
    // has been turned.
    auto inView = [&](const GameModel* model)
    { return model->MayBeInView(camera.GetProjectionMatrix() * camera.GetViewMatrix()); };
    EXPECT_TRUE(inView(s.m_windows)) << "the pane straight ahead";
    EXPECT_TRUE(inView(s.m_box));
    EXPECT_FALSE(inView(s.m_wall)) << "the wall behind the camera";

    // Half of the box still inside the left edge is enough.
    s.m_box->SetPosition(glm::vec3(-5.4f, 0.0f, -6.0f));
    EXPECT_TRUE(inView(s.m_box));
    // Here the whole box is far to the left of the edge, so there is no part left that could show.
    s.m_box->SetPosition(glm::vec3(-40.0f, 0.0f, -6.0f));
    EXPECT_FALSE(inView(s.m_box));
    // Too far: beyond the far plane.
    s.m_box->SetPosition(glm::vec3(0.0f, 0.0f, -100000.0f));
    EXPECT_FALSE(inView(s.m_box));

    // Half a turn swaps the answers for the pane and the wall, although neither of them moved.
    camera.RotateY(180.0f);
    EXPECT_FALSE(inView(s.m_windows));
    EXPECT_TRUE(inView(s.m_wall));
}

TEST_F(PassesTest, ShadowMapsStartAtTheFarDepth)
{
    ShadowCamera& shadow = *m_scene->m_sun.GetShadowCamera(0);
    RenderTexture& target = *shadow.GetRenderTexture();
    // Reads a single depth value straight from the shadow map's frame buffer. The start value of
    // -1 lies outside the depth range, so a failed read cannot pass for a depth.
    auto depthAt = [&](int x, int y)
    {
        float depth = -1.0f;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target.GetFrameBuffer());
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        return depth;
    };
    // No shadow pass has run yet in this test; the 1.0 comes from the clear in InitializeScene.
    // One point is near a corner, the other in the middle, where the box will appear.
    EXPECT_FLOAT_EQ(depthAt(5, 5), 1.0f);
    EXPECT_FLOAT_EQ(depthAt(128, 128), 1.0f);

    // The pass writes the models' depth: the box lies under the light's centre line.
    m_scene->m_shadowPass.Run(shadow, SceneT());
    EXPECT_LT(depthAt(128, 128), 1.0f);
}

TEST_F(PassesTest, SplatterIndexStopsAt19)
{
    BloodSplatterPass& pass = m_scene->m_bloodSplatterPass;
    // Steps through scene times 48.5 to 68.45 in frames of 0.05 seconds. That is far longer than
    // 20 splatters of 0.1 seconds take, so the index would run past the end if it were not held at
    // the last entry.
    for (int frame = 0; frame < 400; ++frame)
        pass.Run(48.5 + frame * 0.05);
    EXPECT_EQ(pass.GetIndex(), 19);
    // A single large jump in time must not move the index either.
    pass.Run(1000.0);
    EXPECT_EQ(pass.GetIndex(), 19);
    ExpectDefaultState("blood-splatter pass");
}

// ---- What each pass draws, and where ----------------------------------------------------------

TEST_F(PassesTest, WindowPanesShowTheMirrorPictureAndWriteNoDepth)
{
    PassTestScene& s = *m_scene;
    Camera& camera = *s.GetActiveCamera();
    RenderTexture& mirror = *s.GetTargets().GetMirrorRT();
    const glm::vec4 clear = mirror.GetClearColor();
    mirror.Bind();
    // A colour found nowhere else in the scene stands in for a real reflection, so the panes can
    // be checked without the mirror pass.
    mirror.SetClearColor(glm::vec4(0.9f, 0.2f, 0.6f, 1.0f));
    mirror.Clear();
    mirror.SetClearColor(clear);
    mirror.Unbind();
    // The middle of the 1024 x 512 mirror target. It is uniform after the clear, so any other
    // pixel would serve as well.
    const Pixel reflected = At(ReadColor(mirror), mirror, 512, 256);

    const std::vector<Pixel> before = ClearedScene();
    const std::vector<Pixel> pixels = DrawIntoScene([&] { s.m_windowPass.Run(camera); }, "window-panes");
    float depth = 0.0f;
    const std::array<int, 2> centre = ToPixel(camera, glm::vec3(0, 0, -4));
    // Read after the draw: the scene target keeps its depth until the next clear. A value of 1.0
    // is the cleared far depth, so the pane left no trace there.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.GetTargets().GetSceneRT()->GetFrameBuffer());
    glReadPixels(centre[0], centre[1], 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);

    // The pane reaches from -1 to 1, so points at 0.8 are well inside it and those at 1.3 below
    // well outside, both clear of its edge.
    for (const glm::vec3& inside : {glm::vec3(0, 0, -4), glm::vec3(-0.8f, 0.8f, -4), glm::vec3(0.8f, -0.8f, -4)})
        EXPECT_TRUE(Near(PixelAt(pixels, ToPixel(camera, inside)), reflected, 3))
            << ToString(PixelAt(pixels, ToPixel(camera, inside))) << " against the mirror's " << ToString(reflected);
    for (const glm::vec3& outside : {glm::vec3(-1.3f, 0, -4), glm::vec3(1.3f, 0, -4), glm::vec3(0, 1.3f, -4)})
        EXPECT_EQ(PixelAt(pixels, ToPixel(camera, outside)), PixelAt(before, ToPixel(camera, outside)));
    EXPECT_FLOAT_EQ(depth, 1.0f);
}

TEST_F(PassesTest, ParticlesDrawTheSmokeAndTheDustWhereTheyFloat)
{
    struct Case
    {
        const char* smoke;
        const char* dust;
    };
    PassTestScene& s = *m_scene;
    Camera& camera = *s.GetActiveCamera();
    const LightData lights = s.MakeLightData(m_time);
    // The smoke rises on the right, the dust floats on the upper left (the scene placed it).
    s.Smoke().SetPosition(glm::vec3(1.5f, -1.0f, -5.0f));
    // The smoke has to be updated after it is moved, with the camera's position, before there are
    // particles to draw at the new place.
    s.Smoke().Update(static_cast<float>(m_time.elapsed), camera.GetWorldPosition());
    // Comes out at about (41, 69). The asserts on changed pixels below use a square of 24 pixels
    // around it.
    const std::array<int, 2> dust = ToPixel(camera, glm::vec3(-4.0f, 2.5f, -8.0f));
    ASSERT_LT(dust[0], WIDTH / 2);

    const std::vector<Pixel> before = ClearedScene();
    for (const Case& c : {Case{"smoke particles", "dust particles"}, Case{"smoke particles ex", "dust particles ex"}})
    {
        // A pass of its own for each pair of program names, so both variants are tested on the
        // same particle systems.
        ParticlePass pass(c.smoke, {&s.Smoke()}, c.dust, &s.Dust());
        pass.Initialize();
        SetDefaultState();
        const std::vector<Pixel> pixels = DrawIntoScene([&] { pass.Run(camera, lights); }, c.smoke);
        // The thresholds are low on purpose: they ask whether something was drawn in the right
        // region and not how it looks.
        EXPECT_GT(CountChanged(pixels, before, WIDTH / 2, 0, WIDTH, HEIGHT), 5) << c.smoke;
        EXPECT_GT(CountChanged(pixels, before, dust[0] - 12, dust[1] - 12, dust[0] + 12, dust[1] + 12), 40) << c.dust;
        // Below the dust and left of the smoke nothing floats.
        EXPECT_EQ(CountChanged(pixels, before, 0, 0, WIDTH / 2 - 20, dust[1] - 20), 0) << c.smoke;
        ExpectDefaultState(c.smoke);
    }
}

// Finds out which of the two programs draws from whether anything appears at all: with an unknown
// name in one slot, the box shows only if the other slot was chosen. With the switch on the second
// name is taken, with it off the first.
TEST_F(PassesTest, LitModelsFollowTheNormalMappingSwitch)
{
    struct Case
    {
        const char* plain;
        const char* normalMapped;
        bool switchOn;
        bool drawn;
    };
    // A program name the catalogue lacks shows which of the two programs drew.
    const Case cases[] = {
        {"blinnphong", "blinnphong nm", true, true},
        {"blinnphong", "blinnphong nm", false, true},
        {"blinnphong ex", "blinnphong nm ex", true, true},
        {"blinnphong ex", "blinnphong nm ex", false, true},
        {"blinnphong", "", true, true},
        {"no such program", "blinnphong nm", true, true},
        {"no such program", "blinnphong nm", false, false},
        {"blinnphong", "no such program", true, false},
        {"blinnphong", "no such program", false, true},
    };
    PassTestScene& s = *m_scene;
    Camera& camera = *s.GetActiveCamera();
    const LightData lights = s.MakeLightData(m_time);
    // The middle of the box's front face, at (58, 45). The second point, at column 94, is to the
    // right of the box and has to stay as cleared.
    const std::array<int, 2> box = ToPixel(camera, glm::vec3(-1.5f, 0.0f, -5.5f));
    const std::array<int, 2> beside = ToPixel(camera, glm::vec3(1.0f, 0.0f, -5.5f));
    const std::vector<Pixel> before = ClearedScene();
    for (const Case& c : cases)
    {
        const std::string name = std::string(c.plain) + " / " + c.normalMapped + (c.switchOn ? ", on" : ", off");
        LogCapture log;
        LitModelPass pass(c.plain, ModelList{&s.m_box}, c.normalMapped);
        pass.Initialize();
        // Set after Initialize, so the pass has to look at the switch when it runs and not when it
        // is set up.
        GlobalRegistry::GetInstance().m_normalMappingEnabled = c.switchOn;
        const std::vector<Pixel> pixels = DrawIntoScene([&] { pass.Run(camera, lights, SceneT()); });
        const Pixel p = PixelAt(pixels, box);
        if (c.drawn)
        {
            // The box glows green, so its green must exceed red by a clear margin, which the grey
            // clear colour cannot do.
            EXPECT_GT(p[1], p[0] + 60) << name << ": " << ToString(p);
        }
        else
        {
            EXPECT_EQ(p, PixelAt(before, box)) << name;
        }
        EXPECT_EQ(PixelAt(pixels, beside), PixelAt(before, beside)) << name;
        ExpectDefaultState(name);
    }
}

TEST_F(PassesTest, LitModelsWithAnUnshadowedSunAreLitInFullOutsideTheSunsMap)
{
    using Sun = LitModelPass::Sun;
    // The rows combine three questions: whether the box lies outside the sun's map, whether the
    // map holds a depth that shades everything, and which rule the pass applies. Shadowed needs a
    // clear spot inside the map, Unshadowed ignores the map, and LitBeyondItsBox obeys the map
    // inside and is lit outside.
    struct Case
    {
        const char* name;
        bool besideMap;
        bool shadingMap;
        Sun sun;
        bool lit;
    };
    // Moving the sun's map aside puts every point of the box outside it, where a shadowed sun
    // leaves it in shade; the shadow map is cleared, so inside it nothing is shaded, or cleared
    // to the near depth, so inside it everything is.
    const Case cases[] = {
        {"inside the map, shadowed sun", false, false, Sun::Shadowed, true},
        {"outside the map, shadowed sun", true, false, Sun::Shadowed, false},
        {"inside a map that shades, shadowed sun", false, true, Sun::Shadowed, false},
        {"outside the map, unshadowed sun", true, false, Sun::Unshadowed, true},
        {"inside the map, unshadowed sun", false, false, Sun::Unshadowed, true},
        {"inside a map that shades, unshadowed sun", false, true, Sun::Unshadowed, true},
        {"outside the map, sun lit beyond its box", true, false, Sun::LitBeyondItsBox, true},
        {"inside the map, sun lit beyond its box", false, false, Sun::LitBeyondItsBox, true},
        {"inside a map that shades, sun lit beyond its box", false, true, Sun::LitBeyondItsBox, false},
    };
    PassTestScene& s = *m_scene;
    Camera& camera = *s.GetActiveCamera();
    // A white box lit by the sun alone (no ambient, no emission).
    GameModel* box = GameModel::Create(m_meshes.cube, true);
    ASSERT_NE(box, nullptr);
    box->SetPosition(glm::vec3(-1.5f, 0.0f, -6.0f));
    box->m_scale = glm::vec3(3.0f, 3.0f, 1.0f);
    box->m_version++;
    for (GameMesh* mesh : box->GetGameMeshes())
        if (mesh->m_material)
        {
            // White texture and white colour without emission leave the sun as the one source of
            // brightness, so a pixel in shade comes out clearly darker.
            mesh->m_material->m_diffuseTexture = ResourceManager::GetInstance().GetTexture("white");
            mesh->m_material->m_diffuseColor = glm::vec4(1.0f);
            mesh->m_material->m_emissiveColor = glm::vec3(0.0f);
        }
    const LightData inside = s.MakeLightData(m_time);
    ASSERT_EQ(inside.m_dirLightShadow.m_enabled, 1);
    LightData beside = inside;
    // Applied after the world-to-map transform, so it moves the result by 2. Points that lay
    // within 0..1 of the map now lie at 2..3, which is outside, while the map and the light stay
    // the same.
    beside.m_dirLightShadow.m_textureMatrix =
        glm::translate(glm::mat4(1.0f), glm::vec3(2.0f, 0.0f, 0.0f)) * inside.m_dirLightShadow.m_textureMatrix;
    const std::array<int, 2> at = ToPixel(camera, glm::vec3(-1.5f, 0.0f, -5.5f));

    // Filled by the first row of the table and used as the measure for the others, so the plainly
    // lit case must stay first.
    Pixel litPixel{};
    for (const Case& c : cases)
    {
        LitModelPass pass("blinnphong", ModelList{&box}, "", c.sun);
        pass.Initialize();
        const LightData& lights = c.besideMap ? beside : inside;
        const LightData drawn = pass.LightsFor(lights);
        // The slot stays filled, so every group draws with the shadowed program variant; the
        // sun's rule is the slot's uniforms.
        EXPECT_EQ(drawn.m_dirLightShadow.m_enabled, 1) << c.name;
        EXPECT_EQ(drawn.m_dirLightShadow.m_shades, c.sun != Sun::Unshadowed) << c.name;
        EXPECT_TRUE(LightVariant::For(drawn, LightLimits(1, 8, 2)).dirShadow) << c.name;
        // The same defines mean the same compiled program: the choice of the sun's rule must not
        // call for another variant, only for other uniform values.
        EXPECT_EQ(LightVariant::For(drawn, LightLimits(1, 8, 2)).Defines(),
                  LightVariant::For(lights, LightLimits(1, 8, 2)).Defines()) << c.name;
        EXPECT_EQ(drawn.m_dirLightShadow.m_litBeyond, c.sun == Sun::LitBeyondItsBox) << c.name;
        RenderTexture& map = *s.m_sun.GetShadowCamera(0)->GetRenderTexture();
        if (c.shadingMap)
        {
            map.Bind();
            // The nearest possible depth throughout the map puts everything behind it in shade.
            // The clear depth is set back to 1.0 right away, because it is global state and
            // ExpectDefaultState checks it.
            glClearDepth(0.0);
            glClear(GL_DEPTH_BUFFER_BIT);
            glClearDepth(1.0);
            map.Unbind();
        }
        EXPECT_EQ(drawn.m_numDirLights, 1u) << c.name;
        EXPECT_EQ(drawn.m_dirLightDiffuseColor[0], lights.m_dirLightDiffuseColor[0]) << c.name;

        const Pixel p = PixelAt(DrawIntoScene([&] { pass.Run(camera, lights, SceneT()); }), at);
        // Gives the map its far depth back, so the next row does not inherit the shade.
        if (c.shadingMap)
            ShadowMapPass::ClearShadowMaps(s.m_sun);
        // What the pass was handed is kept as handed.
        EXPECT_EQ(pass.GetReceived().lights.m_dirLightShadow.m_enabled, 1) << c.name;
        if (&c == &cases[0])
        {
            litPixel = p;
            EXPECT_GT(p[0], 40) << c.name << ": " << ToString(p);
        }
        if (c.lit)
        {
            EXPECT_TRUE(Near(p, litPixel, 2)) << c.name << ": " << ToString(p) << " against " << ToString(litPixel);
        }
        else
        {
            // In shade means darker by more than 40 levels in each of the three channels.
            for (int channel = 0; channel < 3; ++channel)
                EXPECT_LT(p[channel] + 40, litPixel[channel]) << c.name << ": " << ToString(p);
        }
        ExpectDefaultState(c.name);
    }
    // The box is not part of the scene, so FinalizeScene would not free it.
    GameModel::Delete(box);
}

TEST_F(PassesTest, SolidColourDrawsItsModelsInTheColourWhileTheirWindowHolds)
{
    struct Case
    {
        glm::vec4 color;
        double sceneTime;
        bool drawn;
    };
    PassTestScene& s = *m_scene;
    Camera& camera = *s.GetActiveCamera();
    // The window belongs to the list entry, so the same pass draws at one time and not at another.
    // The rows put its end between 29.9, still drawn, and 30.0, no longer drawn.
    SolidColorPass pass(ModelList().Add(s.m_box, TimeWindow::Before(30.0)));
    pass.Initialize();
    const std::array<int, 2> box = ToPixel(camera, glm::vec3(-1.5f, 0.0f, -5.5f));
    const std::array<int, 2> beside = ToPixel(camera, glm::vec3(1.0f, 0.0f, -5.5f));
    const std::vector<Pixel> before = ClearedScene();
    // The colours use only 0 and 1 per channel. These stay 0 and 255 under the sRGB encoding, so
    // the expected pixel can be computed directly and compared without tolerance.
    for (const Case& c : {Case{glm::vec4(1, 0, 1, 1), 20.0, true}, Case{glm::vec4(1, 1, 0, 1), 29.9, true},
                          Case{glm::vec4(1, 0, 1, 1), 30.0, false}})
    {
        const std::vector<Pixel> pixels = DrawIntoScene([&] { pass.Run(camera, c.sceneTime, c.color); });
        const Pixel expected = c.drawn
                                   ? Pixel{uint8_t(c.color.r * 255), uint8_t(c.color.g * 255), uint8_t(c.color.b * 255)}
                                   : PixelAt(before, box);
        EXPECT_EQ(PixelAt(pixels, box), expected) << "t = " << c.sceneTime;
        EXPECT_EQ(PixelAt(pixels, beside), PixelAt(before, beside)) << "t = " << c.sceneTime;
        ExpectDefaultState("solid-colour pass");
    }
}

TEST_F(PassesTest, OverlayBlendsItsColourOverTheViewportOnly)
{
    OverlayPass& pass = m_scene->m_overlayPass;
    const std::vector<Pixel> before = DrawIntoWindow([] {});
    const Pixel under = PixelAt(before, 10, 10);
    for (const glm::vec4& color : {glm::vec4(0, 0, 0, 0), glm::vec4(0, 0, 0, 0.5f), glm::vec4(0, 0, 0, 1),
                                   glm::vec4(1, 0.5f, 0, 0.25f), glm::vec4(1, 1, 1, 1)})
    {
        // Only the left half of the window is the viewport.
        const std::vector<Pixel> pixels = DrawIntoWindow(
            [&]
            {
                // Narrowed inside the callback, after the clear, so the right half holds the clear
                // colour and must keep it.
                glViewport(0, 0, WIDTH / 2, HEIGHT);
                pass.Run(color);
            });
        Pixel expected;
        // With sRGB writes on, GL blends linear values and encodes the result, so the old pixel is
        // decoded first. Black at alpha 0.5 over a stored 63 gives 44; halving the stored value
        // would give 32.
        for (int c = 0; c < 3; ++c)
            expected[c] = uint8_t(ToSrgb(color[c] * color.a + ToLinear(under[c]) * (1.0 - color.a)));
        for (const std::array<int, 2>& at : {std::array<int, 2>{10, 10}, {WIDTH / 2 - 10, HEIGHT - 10}})
            EXPECT_TRUE(Near(PixelAt(pixels, at), expected, 2))
                << "alpha " << color.a << ": " << ToString(PixelAt(pixels, at)) << " against " << ToString(expected);
        // The other half lies outside the viewport and is compared exactly.
        for (const std::array<int, 2>& at : {std::array<int, 2>{WIDTH / 2 + 10, 10}, {WIDTH - 10, HEIGHT - 10}})
            EXPECT_EQ(PixelAt(pixels, at), under) << "alpha " << color.a;
    }
}

TEST_F(PassesTest, TextsDrawWhereTheyStandAndSkipEmptyOrMissingOnes)
{
    // First checks that the title changes pixels in the strip to the right of its origin and
    // nowhere below, above or left of it. Then a pass with an empty text and a null pointer has to
    // draw nothing.
    PassTestScene& s = *m_scene;
    Camera& camera = *s.GetActiveCamera();
    const glm::mat4 viewProjection = camera.GetProjectionMatrix() * camera.GetViewMatrix();
    const std::vector<Pixel> before = ClearedScene();
    const std::vector<Pixel> title = DrawIntoScene([&] { s.m_textPass.Run(viewProjection); }, "text");
    // "MORVANE" starts at the title's position and runs to the right at its height.
    const std::array<int, 2> origin = ToPixel(camera, s.m_title->GetWorldPosition());
    // The origin projects to (56, 45). The strip starts 4 pixels before it and reaches 12 up and
    // down; the three checks after it keep a slightly wider margin, so a glyph's soft edge fails
    // neither.
    EXPECT_GT(CountChanged(title, before, origin[0] - 4, origin[1] - 12, WIDTH, origin[1] + 12), 30);
    EXPECT_EQ(CountChanged(title, before, 0, 0, WIDTH, origin[1] - 16), 0);
    EXPECT_EQ(CountChanged(title, before, 0, origin[1] + 16, WIDTH, HEIGHT), 0);
    EXPECT_EQ(CountChanged(title, before, 0, 0, origin[0] - 6, HEIGHT), 0);

    auto emptyText = std::make_unique<Text>("", s.m_title->GetFont());
    std::unique_ptr<Text> missing;
    // The pass takes the addresses of the owning pointers, as the scene does, so a text may be
    // missing at the time of drawing. Both variables must outlive the pass.
    TextPass none({&emptyText, &missing});
    none.Initialize();
    const std::vector<Pixel> nothing = DrawIntoScene([&] { none.Run(viewProjection); });
    EXPECT_EQ(CountChanged(nothing, before, 0, 0, WIDTH, HEIGHT), 0);
    ExpectDefaultState("text pass without texts");
}

TEST_F(PassesTest, CubeMapFacesSeeTheWallAheadAndTheBoxToTheLeft)
{
    PassTestScene& s = *m_scene;
    RenderTexture& cube = *s.GetTargets().GetCubeMapRT();
    const int size = cube.GetWidth();
    // Fetches one face of the colour texture from the GPU. The cube map is unbound afterwards so
    // that it does not stay on the unit for the passes.
    auto face = [&](GLenum which)
    {
        std::vector<Pixel> pixels(static_cast<size_t>(size * size));
        glBindTexture(GL_TEXTURE_CUBE_MAP, cube.GetColorTexture());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(which, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
        return pixels;
    };
    // Counts the texels that are more than 2 levels away from the clear colour, so a result of 0
    // means that the face shows nothing but the clear.
    auto differing = [&](const std::vector<Pixel>& pixels, const Pixel& clear)
    { return std::count_if(pixels.begin(), pixels.end(), [&](const Pixel& p) { return !Near(p, clear, 2); }); };

    const LightData lights = s.MakeLightData(m_time);
    const glm::vec3 centre = s.m_glassBall->GetWorldPosition();
    const std::vector<std::pair<const char*, std::function<void()>>> runs = {
        {"lit", [&] { s.m_litCubeMapPass.Run(centre, *s.GetActiveCamera(), lights, SceneT()); }},
        {"unlit", [&] { s.m_unlitCubeMapPass.Run(centre, SceneT()); }},
    };
    for (const auto& [kind, run] : runs)
    {
        // Marked first, so that a pass which neither clears nor draws fails too.
        cube.Bind();
        // Yellow has full red and no blue, the reverse of what the two checks of the clear colour
        // ask for.
        glClearColor(1.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        cube.Unbind();
        SetDefaultState();
        run();
        ExpectDefaultState(kind);
        const std::vector<Pixel> behind = face(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z);
        // The middle texel: half the rows, then half a row. For a face 64 wide that is element
        // 2048 + 32 = 2080, row 32, column 32.
        const Pixel clear = behind[behind.size() / 2 + size / 2];
        EXPECT_LT(clear[0], 150) << kind << ": the faces are cleared, " << ToString(clear);
        EXPECT_GT(clear[2], clear[0] + 40) << kind << ": the faces are cleared, " << ToString(clear);
        // Nothing lies behind the centre, to its right or above it; the wall lies ahead (+z).
        EXPECT_EQ(differing(behind, clear), 0) << kind;
        EXPECT_EQ(differing(face(GL_TEXTURE_CUBE_MAP_POSITIVE_X), clear), 0) << kind;
        const std::vector<Pixel> ahead = face(GL_TEXTURE_CUBE_MAP_POSITIVE_Z);
        const Pixel wall = ahead[ahead.size() / 2 + size / 2];
        EXPECT_FALSE(Near(wall, clear, 10)) << kind << ": " << ToString(wall);
        // The box stands to the left of the centre point and has to fill more than a twentieth of
        // that face, which is 204 texels at a width of 64.
        EXPECT_GT(differing(face(GL_TEXTURE_CUBE_MAP_NEGATIVE_X), clear), size * size / 20) << kind;
    }
}

TEST_F(PassesTest, GlassLaysTheBallOverWhatIsBehindIt)
{
    PassTestScene& s = *m_scene;
    Camera& camera = *s.GetActiveCamera();
    const LightData lights = s.MakeLightData(m_time);
    // Fills the cube map around the ball before the glass is drawn, in the same order as the
    // scene's Draw.
    s.m_litCubeMapPass.Run(s.m_glassBall->GetWorldPosition(), camera, lights, SceneT());
    SetDefaultState();
    const std::array<int, 2> ball = ToPixel(camera, s.m_glassBall->GetWorldPosition());
    const std::array<int, 2> box = ToPixel(camera, glm::vec3(-1.5f, 0.0f, -5.5f));
    // A spot that neither the box nor the ball reaches; the pass has to leave it exactly as it
    // was.
    const std::array<int, 2> corner{WIDTH - 4, HEIGHT - 4};
    const std::vector<Pixel> before = ClearedScene();
    const std::vector<Pixel> pixels = DrawIntoScene([&] { s.m_glassPass.Run(camera, lights, SceneT()); }, "glass");
    ExpectDefaultState("glass pass");
    // The pass also draws the box it was given, so the green of the box must appear without the
    // lit-model pass having run.
    EXPECT_GT(PixelAt(pixels, box)[1], PixelAt(pixels, box)[0] + 60) << ToString(PixelAt(pixels, box));
    EXPECT_EQ(PixelAt(pixels, corner), PixelAt(before, corner));
    // Added onto the clear colour: nowhere darker, and visibly brighter.
    const Pixel glass = PixelAt(pixels, ball);
    const Pixel under = PixelAt(before, ball);
    // The + 1 allows for a level lost to rounding. None of the channels may fall further, since
    // the glass adds light and does not cover.
    for (int c = 0; c < 3; ++c)
        EXPECT_GE(glass[c] + 1, under[c]) << ToString(glass);
    EXPECT_GT(glass[0] + glass[1] + glass[2], under[0] + under[1] + under[2] + 30) << ToString(glass);

    // Through the camera's own matrices, the view form draws the same picture.
    const std::vector<Pixel> viewed = DrawIntoScene(
        [&]
        {
            s.m_glassPass.RunWithView(camera.GetProjectionMatrix(), camera.GetViewMatrix(), camera.GetWorldPosition(),
                                      lights, SceneT());
        });
    // Exact equality shows that both entry points lead to the same drawing and that the matrices
    // are not altered on the way.
    EXPECT_EQ(viewed, pixels);
}

TEST_F(PassesTest, GodRayMaskIsWhiteButWhereModelsStand)
{
    PassTestScene& s = *m_scene;
    Camera& camera = *s.GetActiveCamera();
    RenderTexture& mask = *s.GetTargets().GetGodRayMaskRT();
    mask.Bind();
    // Magenta is neither the white nor the black expected below, so a mask that is not written at
    // all fails.
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    mask.Unbind();
    s.m_godRayMaskPass.Run(camera, SceneT());
    const std::vector<Pixel> pixels = ReadColor(mask);
    Dump(pixels, mask, "godray-mask");
    // The middle of the box, which the pass was told to paint black.
    EXPECT_EQ(PixelAt(pixels, ToPixel(camera, glm::vec3(-1.5f, 0.0f, -5.5f))), (Pixel{0, 0, 0}));
    for (const std::array<int, 2>& at : {std::array<int, 2>{4, 4}, {WIDTH - 4, HEIGHT - 4}, {WIDTH - 20, 45}})
        EXPECT_EQ(PixelAt(pixels, at), (Pixel{255, 255, 255})) << at[0] << ", " << at[1];
}

TEST_F(PassesTest, GodRaysShineFromTheLitHalfOfTheMaskOnly)
{
    PassTestScene& s = *m_scene;
    Camera& camera = *s.GetActiveCamera();
    RenderTexture& mask = *s.GetTargets().GetGodRayMaskRT();
    // Left half dark, right half sky.
    mask.Bind();
    glViewport(0, 0, WIDTH, HEIGHT);
    glEnable(GL_SCISSOR_TEST);
    for (int half = 0; half < 2; ++half)
    {
        // Clears one half at a time through the scissor box: x 0 to 80 in black, then 80 to 160 in
        // white. A clear obeys the scissor test, so no geometry is needed.
        glScissor(half * WIDTH / 2, 0, WIDTH / 2, HEIGHT);
        glClearColor(float(half), float(half), float(half), 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    mask.Unbind();
    SetDefaultState();

    const std::vector<Pixel> before = ClearedScene();
    const std::vector<Pixel> pixels = DrawIntoScene(
        [&] { s.m_godRayPass.Run(camera, glm::vec3(0.0f, 0.0f, -20.0f), s.GetTargets().GetSceneRT()); }, "godrays");
    ExpectDefaultState("god-ray pass");
    for (const std::array<int, 2>& at : {std::array<int, 2>{WIDTH - 4, 45}, {WIDTH - 4, 4}, {WIDTH - 4, HEIGHT - 4}})
    {
        const Pixel p = PixelAt(pixels, at);
        // The pixels near the right edge have to gain more than 20 levels, even in the corners,
        // far from the light.
        EXPECT_GT(p[0], PixelAt(before, at)[0] + 20) << at[0] << ", " << at[1] << ": " << ToString(p);
    }
    for (const std::array<int, 2>& at : {std::array<int, 2>{4, 45}, {4, 4}, {4, HEIGHT - 4}})
        EXPECT_TRUE(Near(PixelAt(pixels, at), PixelAt(before, at), 2)) << at[0] << ", " << at[1];

    // A light behind the camera adds nothing anywhere.
    const std::vector<Pixel> behind =
        DrawIntoScene([&] { s.m_godRayPass.Run(camera, glm::vec3(0.0f, 0.0f, 20.0f), s.GetTargets().GetSceneRT()); });
    ExpectDefaultState("god-ray pass, light behind");
    // With the light behind the camera the picture must be the cleared one bit for bit, although
    // the mask still has its bright half.
    EXPECT_EQ(behind, before);
}

TEST_F(PassesTest, BloodSplatterCoversTheWindowWithItsTexture)
{
    std::shared_ptr<Texture> splatter =
        Texture::LoadTexture2D(WriteHalfRedTga(MakeTempDir("demo-splatter")), 0x2, GL_BGRA, GL_RGBA);
    ASSERT_TRUE(splatter);
    BloodSplatterPass pass;
    pass.Initialize();
    // All 20 entries carry the same texture, so it does not matter which index the pass has
    // reached at the time of drawing.
    pass.SetSplatters(std::vector<GLuint>(20, splatter->GetHandle()), std::vector<double>(20, 0.1), 51.0);
    const std::vector<Pixel> before = DrawIntoWindow([] {});
    const std::vector<Pixel> pixels = DrawIntoWindow([&] { pass.Run(52.0); }, "splatter");
    ExpectDefaultState("blood-splatter pass");
    // The left half of the texture is opaque and the right half transparent, so stretching it over
    // the window gives red up to the middle and leaves the rest. The points keep 10 pixels away
    // from the border, where the two halves are filtered into each other.
    for (const std::array<int, 2>& at : {std::array<int, 2>{4, 4}, {WIDTH / 2 - 10, HEIGHT - 4}})
        EXPECT_EQ(PixelAt(pixels, at), (Pixel{255, 0, 0})) << at[0] << ", " << at[1];
    for (const std::array<int, 2>& at : {std::array<int, 2>{WIDTH / 2 + 10, 4}, {WIDTH - 4, HEIGHT - 4}})
        EXPECT_EQ(PixelAt(pixels, at), PixelAt(before, at)) << at[0] << ", " << at[1];
}

TEST_F(PassesTest, CompositionBringsTheScenePictureToTheWindow)
{
    PassTestScene& s = *m_scene;
    Camera& camera = *s.GetActiveCamera();
    RenderTexture& scene = *s.GetTargets().GetSceneRT();
    RenderTexture& heatMask = *s.GetTargets().GetHeatMaskRT();
    // Scene: left half red, right half blue; no heat anywhere.
    heatMask.Bind();
    // A black heat mask means no distortion, so also the heat variants have to show the scene at
    // its place.
    heatMask.Clear();
    heatMask.Unbind();
    scene.Bind();
    glEnable(GL_SCISSOR_TEST);
    for (int half = 0; half < 2; ++half)
    {
        // As in the god-ray test, two scissored clears make the picture: red in the left half,
        // blue in the right.
        glScissor(half * WIDTH / 2, 0, WIDTH / 2, HEIGHT);
        glClearColor(half ? 0.0f : 0.8f, 0.0f, half ? 0.8f : 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    scene.Unbind();
    SetDefaultState();
    const std::vector<Pixel> source = ReadColor(scene);

    struct Case
    {
        // The scene's own passes are held by reference, and the scene time decides which
        // composition the first of them picks: 37.5 for depth of field with heat, 20 for heat
        // alone.
        const char* name;
        CompositionPass& pass;
        double sceneTime;
        Composition composition;
        int tolerance;
    };
    const Case cases[] = {
        {"dof and heat", s.m_compositionPass, 37.5, Composition::DofAndHeat, 12},
        {"heat", s.m_compositionPass, 20.0, Composition::HeatDistortion, 12},
        {"plain copy", s.m_plainCopyPass, 20.0, Composition::PlainCopy, 2},
    };
    for (const Case& c : cases)
    {
        Composition drawn = Composition::PlainCopy;
        const std::vector<Pixel> pixels =
            DrawIntoWindow([&] { drawn = c.pass.Run(m_time, camera, 8.0f, c.sceneTime); }, c.name);
        EXPECT_EQ(drawn, c.composition) << c.name;
        // The middles of the two halves and two corners, all well away from the border at column
        // 80, where a blur would mix red and blue. The plain copy is allowed 2 levels, the
        // filtered variants 12.
        for (const std::array<int, 2>& at :
             {std::array<int, 2>{WIDTH / 4, HEIGHT / 2}, {3 * WIDTH / 4, HEIGHT / 2}, {6, 6}, {WIDTH - 6, HEIGHT - 6}})
            EXPECT_TRUE(Near(PixelAt(pixels, at), PixelAt(source, at), c.tolerance))
                << c.name << " at " << at[0] << ", " << at[1] << ": " << ToString(PixelAt(pixels, at)) << " against "
                << ToString(PixelAt(source, at));
    }
}

// A composition that draws without clearing leaves the window's depth as a clear would: a
// depth-tested model drawn over the picture afterwards shows wherever it stands, whatever depth
// the window held before.
TEST_F(PassesTest, CompositionLeavesTheWindowAtTheFarDepth)
{
    PassTestScene& s = *m_scene;
    Camera& camera = *s.GetActiveCamera();
    // The box stands at a depth beyond the middle one (0.5) that a full-window quad would write.
    const glm::vec4 box = camera.GetProjectionMatrix() * camera.GetViewMatrix() * glm::vec4(-1.5f, 0.0f, -6.0f, 1.0f);
    // The precondition of the test: only a box farther than 0.5 can be hidden by a quad that wrote
    // the middle depth. Were the box nearer, it would show in either case and prove nothing.
    ASSERT_GT(box.z / box.w * 0.5f + 0.5f, 0.5f);
    const std::array<int, 2> boxPixel = ToPixel(camera, glm::vec3(-1.5f, 0.0f, -6.0f));
    const Pixel red{255, 0, 0};
    for (CompositionPass* pass : {&s.m_compositionPass, &s.m_plainCopyPass})
    {
        // Starts at 0, so a read that fails cannot look like the expected far depth.
        std::vector<float> depth(static_cast<size_t>(WIDTH * HEIGHT), 0.0f);
        const std::vector<Pixel> pixels = DrawIntoWindow(
            [&]
            {
                // Whatever the window held before, nearer than everything.
                glClearDepth(0.25);
                glClear(GL_DEPTH_BUFFER_BIT);
                glClearDepth(1.0);
                pass->Run(m_time, camera, 8.0f, 20.0);
                // Read between the composition and the model, while the window target is still
                // bound: later the box would have written its own depth.
                glReadPixels(0, 0, WIDTH, HEIGHT, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
                s.m_solidColorPass.Run(camera, 20.0, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
            });
        // Each pixel has to be exactly 1.0, the value a clear would give, and the box must then
        // show in full red.
        EXPECT_EQ(std::count(depth.begin(), depth.end(), 1.0f), static_cast<long>(depth.size()));
        EXPECT_EQ(PixelAt(pixels, boxPixel), red) << ToString(PixelAt(pixels, boxPixel));
        ExpectDefaultState("composition and a model over it");
    }
}

TEST_F(PassesTest, MissingTargetsLogTheColourTextureLine)
{
    LogCapture log;
    // A missing target gives texture 0 and a log line instead of a crash, so the caller can go on
    // binding the result.
    EXPECT_EQ(SceneTargets::ColorTextureOf(nullptr), 0u);
    EXPECT_TRUE(log.Contains("There is no Color Texture attached to RenderTexture"));
    EXPECT_NE(SceneTargets::ColorTextureOf(m_scene->GetTargets().GetSceneRT()), 0u);
    // Sizes as the scenes make them: half-window SSAO chain, fixed mirror size.
    const SceneTargets& targets = m_scene->GetTargets();
    // Half of 160 x 90 is 80 x 45. The mirror does not follow the window size, and other tests
    // here read it at fixed pixels such as (512, 256).
    EXPECT_EQ(targets.GetNormalDepthRT()->GetWidth(), WIDTH / 2);
    EXPECT_EQ(targets.GetBlurRT()->GetHeight(), HEIGHT / 2);
    EXPECT_EQ(targets.GetGodRayRT()->GetWidth(), WIDTH / 2);
    EXPECT_EQ(targets.GetGodRayRT()->GetHeight(), HEIGHT / 2);
    EXPECT_EQ(targets.GetMirrorRT()->GetWidth(), 1024);
    EXPECT_EQ(targets.GetMirrorRT()->GetHeight(), 512);
    EXPECT_EQ(targets.GetSceneRT()->GetClearColor(), glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
}

} // namespace tav
