/*
 * Checks how Text turns a UTF-8 string into single-byte characters, line starts, running advances
 * and six vertices per character. A Text is constructed from the string and an optional font,
 * centring is switched on if wanted, LayoutGeometry fills the vectors, and the getters are then
 * compared with hand-worked numbers. Most tests pass a null font and feed widths and texture
 * corners through a GlyphSource, so the figures depend on no asset. One test loads a Font from a
 * metrics file it writes itself, which ties the same layout to real font data.
 */
#include "effects/Text.h"

#include "assets/Font.h"
#include "engine/LogCapture.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace tav
{
namespace
{

// Glyph metrics with easy numbers: every quad is then 0.1 wider than these.
Text::GlyphSource TestGlyphs()
{
    Text::GlyphSource glyphs;
    glyphs.width = [](char c)
    {
        switch (c)
        {
        case 'A': return 0.4f;
        case 'B': return 0.5f;
        // The line feed has a width because it gets a quad and an advance like other characters:
        // 0.3 + 0.1 takes the advance of "A\nB" from 0.5 to 0.9.
        case '\n': return 0.3f;
        default: return 0.6f;
        }
    };
    glyphs.texCoord = [](char c)
    {
        // Where char is signed, a byte such as 0xD6 is negative and would give a negative column
        // and row. As unsigned it is 214: column 6, row 13.
        unsigned char b = static_cast<unsigned char>(c);
        return glm::vec2((b % 16) / 16.0f, (b / 16) / 16.0f);
    };
    glyphs.cellSize = 0.0625f;
    return glyphs;
}

// Extents of one character's quad. The y axis points up, so the first line runs from top 0 down to
// bottom -1 and the second from -1 to -2.
struct Quad
{
    float left, right, top, bottom;
};

struct LayoutCase
{
    const char* name;
    std::string input;
    bool centerHorizontally;
    bool centerVertically;
    std::string expectedText;
    // Index into the converted text of each line's first character. A line feed belongs to the
    // line it ends, so "A\nB" gives 0 and 2, and an empty text still has one line at 0.
    std::vector<unsigned> expectedLineStarts;
    // Right edges summed over the whole text, not restarted at a line feed: "A\nB" ends at 1.5
    // although the quad of B spans 0 to 0.6. An empty list leaves the values unchecked.
    std::vector<float> expectedAdvances;
    std::vector<Quad> expectedQuads;
};

// Reads the extents back from the six vertices of character i: vertex 0 is bottom left, 1 bottom
// right and 2 top right, so these three are enough.
Quad QuadOf(const Text& text, size_t i)
{
    const std::vector<glm::vec3>& p = text.GetPositions();
    return {p[6 * i].x, p[6 * i + 1].x, p[6 * i + 2].y, p[6 * i].y};
}

TEST(TextLayoutTest, TableOfLayoutCases)
{
    // Vertical centring raises the block by half its line count: one line has its top at 0.5,
    // three lines at 1.5. Some literals are split before a B because a hex escape swallows every
    // hex digit that follows, so "\xACB" would be read as one escape too large for a char. The
    // last three cases fix what happens to incomplete sequences: the bytes pass through unchanged,
    // and scanning goes on with the next byte.
    const std::vector<LayoutCase> cases = {
        {"empty", "", false, false, "", {0}, {}, {}},
        {"only whitespace", " \t\r\n  \n", false, false, "", {0}, {}, {}},
        {"trimmed both ends",
         " AB \n",
         false,
         false,
         "AB",
         {0},
         {0.5f, 1.1f},
         {{0.0f, 0.5f, 0.0f, -1.0f}, {0.5f, 1.1f, 0.0f, -1.0f}}},
        {"line feed starts a new line at x 0",
         "A\nB",
         false,
         false,
         "A\nB",
         {0, 2},
         {0.5f, 0.9f, 1.5f},
         {{0.0f, 0.5f, 0.0f, -1.0f}, {0.5f, 0.9f, 0.0f, -1.0f}, {0.0f, 0.6f, -1.0f, -2.0f}}},
        {"inner whitespace kept", "A \tB", false, false, "A \tB", {0}, {0.5f, 1.2f, 1.9f, 2.5f}, {}},
        {"vertically centred single line", "A", false, true, "A", {0}, {0.5f}, {{0.0f, 0.5f, 0.5f, -0.5f}}},
        {"vertically centred three lines",
         "A\nB\nA",
         false,
         true,
         "A\nB\nA",
         {0, 2, 4},
         {},
         {{0.0f, 0.5f, 1.5f, 0.5f},
          {0.5f, 0.9f, 1.5f, 0.5f},
          {0.0f, 0.6f, 0.5f, -0.5f},
          {0.6f, 1.0f, 0.5f, -0.5f},
          {0.0f, 0.5f, -0.5f, -1.5f}}},
        {"horizontal centring moves nothing",
         "AB",
         true,
         false,
         "AB",
         {0},
         {0.5f, 1.1f},
         {{0.0f, 0.5f, 0.0f, -1.0f}, {0.5f, 1.1f, 0.0f, -1.0f}}},
        {"horizontal centring, two lines",
         "AB\nA",
         true,
         false,
         "AB\nA",
         {0, 3},
         {},
         {{0.0f, 0.5f, 0.0f, -1.0f}, {0.5f, 1.1f, 0.0f, -1.0f}, {1.1f, 1.5f, 0.0f, -1.0f}, {0.0f, 0.5f, -1.0f, -2.0f}}},
        {"O umlaut becomes D6", "\xC3\x96", false, false, "\xD6", {0}, {0.7f}, {{0.0f, 0.7f, 0.0f, -1.0f}}},
        {"e acute stays two bytes", "\xC3\xA9", false, false, "\xC3\xA9", {0}, {0.7f, 1.4f}, {}},
        {"all umlauts, sharp s and euro",
         "\xC3\x84\xC3\xA4\xC3\x96\xC3\xB6\xC3\x9C\xC3\xBC\xC3\x9F\xE2\x82\xAC",
         false,
         false,
         "\xC4\xE4\xD6\xF6\xDC\xFC\xDF\x80",
         {0},
         {},
         {}},
        {"euro between letters",
         "A\xE2\x82\xAC"
         "B",
         false,
         false,
         "A\x80"
         "B",
         {0},
         {0.5f, 1.2f, 1.8f},
         {}},
        {"lone lead byte at the end", "A\xC3", false, false, "A\xC3", {0}, {}, {}},
        {"cut euro sequence", "\xE2\x82", false, false, "\xE2\x82", {0}, {}, {}},
        {"converted bytes do not chain", "\xC3\xC3\x96", false, false, "\xC3\xD6", {0}, {}, {}},
    };

    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Text text(c.input, nullptr);
        // Centring is chosen before LayoutGeometry, since that call produces the positions
        // compared below.
        if (c.centerHorizontally)
            text.CenterHorizontally();
        if (c.centerVertically)
            text.CenterVertically();
        text.LayoutGeometry(TestGlyphs());

        const size_t n = c.expectedText.size();
        EXPECT_EQ(text.GetText(), c.expectedText);
        EXPECT_EQ(text.GetLineStarts(), c.expectedLineStarts);
        // The sizes are asserted, not just expected, because the loops below index these vectors.
        // A mismatch leaves the whole test, so later cases do not run.
        ASSERT_EQ(text.GetAdvances().size(), n);
        ASSERT_EQ(text.GetPositions().size(), 6 * n);
        ASSERT_EQ(text.GetTexCoords().size(), 6 * n);
        ASSERT_EQ(text.GetIndices().size(), 6 * n);
        EXPECT_EQ(text.GetIndexCount(), static_cast<GLsizei>(6 * n));
        // Runs over the expected list, so a case may give fewer values than there are characters,
        // or none.
        for (size_t i = 0; i < c.expectedAdvances.size(); ++i)
            EXPECT_NEAR(text.GetAdvances()[i], c.expectedAdvances[i], 1e-5f) << "advance " << i;
        for (size_t i = 0; i < c.expectedQuads.size(); ++i)
        {
            Quad q = QuadOf(text, i);
            EXPECT_NEAR(q.left, c.expectedQuads[i].left, 1e-5f) << "quad " << i;
            EXPECT_NEAR(q.right, c.expectedQuads[i].right, 1e-5f) << "quad " << i;
            EXPECT_NEAR(q.top, c.expectedQuads[i].top, 1e-5f) << "quad " << i;
            EXPECT_NEAR(q.bottom, c.expectedQuads[i].bottom, 1e-5f) << "quad " << i;
        }
        // Quads share no vertices: index k simply names vertex k.
        for (size_t k = 0; k < text.GetIndices().size(); ++k)
            EXPECT_EQ(text.GetIndices()[k], k);
    }
}

// A metrics file of a 1024 x 1024 atlas with 64-pixel cells from code 32: every glyph 32 pixels
// wide (0.5), 'A' 16 (0.25) and the O umlaut 48 (0.75).
std::string WriteMetrics()
{
    std::string path = MakeTempDir("textfont") + "/font.csv";
    std::ofstream out(path);
    out << "Image Width,1024\nImage Height,1024\nCell Width,64\nCell Height,64\nStart Char,32\n"
           "Font Name,x\nFont Height,64\nFont Width,64\n";
    // Codes below the start character have no cell in the atlas, so their width is written as 0.
    for (int code = 0; code < 32; ++code)
        out << "Char " << code << " Base Width,0\n";
    for (int code = 32; code < 256; ++code)
        out << "Char " << code << " Base Width," << (code == 'A' ? 16 : code == 0xD6 ? 48 : 32) << "\n";
    // The stream is closed, and so flushed, when it is destroyed on return. The caller can open
    // the file straight away.
    return path;
}

TEST(TextLayoutTest, FontMetricsDriveWidthsAndTextureWindows)
{
    auto font = std::make_shared<Font>(nullptr);
    ASSERT_TRUE(font->LoadCSV(WriteMetrics()));
    Text text("A\xC3\x96\n?", font);
    text.LayoutGeometry();
    ASSERT_EQ(text.GetText(), "A\xD6\n?");
    // The two bytes of the O umlaut become one, leaving four characters with the line feed: 4 * 6
    // = 24 vertices. Quad 3 is therefore the question mark.
    ASSERT_EQ(text.GetPositions().size(), 24u);

    // Quad widths: metric + 0.1.
    EXPECT_NEAR(QuadOf(text, 0).right - QuadOf(text, 0).left, 0.35f, 1e-5f);
    EXPECT_NEAR(QuadOf(text, 1).right - QuadOf(text, 1).left, 0.85f, 1e-5f);
    EXPECT_NEAR(QuadOf(text, 3).left, 0.0f, 1e-5f); // '?' starts the second line
    EXPECT_NEAR(QuadOf(text, 3).top, -1.0f, 1e-5f);

    // 'A' is glyph 33: column 1, third row from the top; its window is 0.35 cells wide.
    const float c = 0.0625f;
    const std::vector<glm::vec2>& uv = text.GetTexCoords();
    EXPECT_NEAR(uv[0].x, 1 * c, 1e-6f);
    // The v coordinate counts from the bottom while glyph rows count from the top: 33 / 16 is row
    // 2, and 16 - 2 - 1 = 13.
    EXPECT_NEAR(uv[0].y, 13 * c, 1e-6f);
    EXPECT_NEAR(uv[2].x, 1 * c + c * 0.35f, 1e-6f);
    // Only the width of the window follows the glyph; its height is the full cell.
    EXPECT_NEAR(uv[2].y, 14 * c, 1e-6f);
    // The O umlaut sits in the cell of its code: glyph 0xD6 - 32 = 182, column 6, row 11.
    EXPECT_NEAR(uv[6].x, 6 * c, 1e-6f);
    EXPECT_NEAR(uv[6].y, (16 - 11 - 1) * c, 1e-6f);
}

TEST(TextLayoutTest, QuadCornersAndTextureWindowFollowTheVertexOrder)
{
    Text text("B", nullptr);
    text.LayoutGeometry(TestGlyphs());
    ASSERT_EQ(text.GetPositions().size(), 6u);
    const float w = 0.6f; // 0.5 + 0.1
    const glm::vec2 uv((unsigned('B') % 16) / 16.0f, (unsigned('B') / 16) / 16.0f);
    // The window is cut with the widened quad width, not the bare metric: 0.0625 * 0.6 = 0.0375
    // across. For 'B', code 66, it starts at (0.125, 0.25).
    const glm::vec2 uv2 = uv + glm::vec2(0.0625f * w, 0.0625f);
    // Two triangles along the diagonal from bottom left to top right, both counter-clockwise.
    const glm::vec3 positions[6] = {{0, -1, 0}, {w, -1, 0}, {w, 0, 0}, {0, -1, 0}, {w, 0, 0}, {0, 0, 0}};
    const glm::vec2 coords[6] = {{uv.x, uv.y}, {uv2.x, uv.y},  {uv2.x, uv2.y},
                                 {uv.x, uv.y}, {uv2.x, uv2.y}, {uv.x, uv2.y}};
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_NEAR(text.GetPositions()[k].x, positions[k].x, 1e-6f) << k;
        EXPECT_NEAR(text.GetPositions()[k].y, positions[k].y, 1e-6f) << k;
        EXPECT_EQ(text.GetPositions()[k].z, 0.0f) << k;
        EXPECT_NEAR(text.GetTexCoords()[k].x, coords[k].x, 1e-6f) << k;
        EXPECT_NEAR(text.GetTexCoords()[k].y, coords[k].y, 1e-6f) << k;
    }
}

// 10922 characters need 65532 vertices, the last having index 65531. One more character would need
// index 65537, beyond the 65535 a 16-bit index can hold.
TEST(TextLayoutTest, LongestTextIndexesToTheLastSixteenBitQuad)
{
    Text text(std::string(Text::MAX_CHARACTERS, 'A'), nullptr);
    text.LayoutGeometry(TestGlyphs());
    ASSERT_EQ(text.GetIndices().size(), 6 * Text::MAX_CHARACTERS);
    EXPECT_EQ(Text::MAX_CHARACTERS, 10922u);
    EXPECT_EQ(text.GetIndices().back(), 65531u);
    EXPECT_EQ(text.GetPositions().size(), 65532u);
}

TEST(TextLayoutTest, TextBeyondTheLimitIsCutWithAWarning)
{
    // Capturing starts before the Text exists, so the warning is counted whether construction or
    // layout raises it.
    LogCapture log;
    Text text(std::string(Text::MAX_CHARACTERS + 5, 'B'), nullptr);
    text.LayoutGeometry(TestGlyphs());
    EXPECT_EQ(text.GetText().size(), Text::MAX_CHARACTERS);
    EXPECT_EQ(text.GetIndices().back(), 65531u);
    EXPECT_EQ(log.Count(LOG_WARNING), 1u);
}

TEST(TextLayoutTest, ConvertUtf8InPlace)
{
    struct Case
    {
        std::string in, out;
    };
    // The first literals are split because 'e' is a hex digit and would be taken into the escape
    // before it.
    const Case cases[] = {
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         "Gr\xFC\xDF"
         "e"},
        {"5 \xE2\x82\xAC", "5 \x80"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
        {"\xC3", "\xC3"},
        {"plain", "plain"},
    };
    for (const Case& c : cases)
    {
        // ConvertUtf8 rewrites its argument, and the table is const, so it works on a copy.
        std::string s = c.in;
        Text::ConvertUtf8(s);
        EXPECT_EQ(s, c.out);
    }
}

// With neither a font nor a GlyphSource there are no metrics, so even two characters give zero
// indices. Layout on its own also leaves the text unbuilt.
TEST(TextLayoutTest, TextWithoutFontLaysOutNothing)
{
    Text text("AB", nullptr);
    text.LayoutGeometry();
    EXPECT_EQ(text.GetIndexCount(), 0);
    EXPECT_EQ(text.GetType(), GameObjectType_Text);
    EXPECT_FALSE(text.IsBuilt());
    EXPECT_EQ(text.GetColor(), glm::vec4(1.0f));
}

} // namespace
} // namespace tav
