/*
 * Checks the metrics reader and the glyph lookups of Font on a null texture, so no OpenGL context
 * is needed. Apart from the ParseCSVValue test, each test writes a metrics text to a temporary
 * folder, loads it with LoadCSV and reads the outcome from the getters or the captured log. With
 * no atlas there is no size to match, so the image can be described as large or small as a case
 * needs. LoadCSV answers a bad file with false and logs at most the cause; the line saying that
 * initialization failed belongs to Font::Create and is not expected here.
 */
#include "assets/Font.h"
#include "engine/LogCapture.h"
#include "tests/assets/FontMetrics.h"
#include "tests/assets/TestImages.h"
#include "tests/support/TestPaths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav
{
namespace
{

/// Widths 0, 1, ..., 32, 0, 1, ... for n glyphs: within the 32-pixel cells of the tests' grids.
std::vector<int> RampWidths(int n)
{
    std::vector<int> widths;
    // There are 33 values from 0 to 32, so entry 32 has the full 32 pixels and entry 33 starts
    // again at 0.
    for (int i = 0; i < n; ++i)
        widths.push_back(i % 33);
    return widths;
}

class FontTest : public ::testing::Test
{
protected:
    void SetUp() override { m_dir = MakeTempDir("font"); }
    // The loops below write the same name again for each case, so a file has to be loaded before
    // the next one is written.
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = m_dir + "/" + name;
        EXPECT_TRUE(WriteTextFile(path, text));
        return path;
    }
    std::string m_dir;
};

TEST_F(FontTest, MetricsFileGivesTheGridTheCoordinatesAndTheWidths)
{
    for (const char* lineEnd : {"\n", "\r\n"})
    {
        SCOPED_TRACE(lineEnd[0] == '\r' ? "CRLF" : "LF");
        // Lines past the described glyphs are not read.
        const std::string text = MakeFontMetrics(512, 512, 32, 32, 32, RampWidths(224), lineEnd) + "junk\nmore junk\n";
        Font font(nullptr);
        LogCapture log;
        ASSERT_TRUE(font.LoadCSV(Write("grid.csv", text)));
        EXPECT_TRUE(log.Lines().empty()) << log.Text();

        EXPECT_EQ(font.GetImageWidth(), 512);
        EXPECT_EQ(font.GetImageHeight(), 512);
        EXPECT_EQ(font.GetColumns(), 16);
        EXPECT_EQ(font.GetCellCount(), 256);
        // One cell as a fraction of the image: 32 / 512 = 0.0625.
        EXPECT_FLOAT_EQ(font.GetCellSize(), 0.0625f);
        EXPECT_EQ(font.GetStartChar(), 32);
        // Stored in units of 64 pixels, truncated: 32 -> 0, 2048 -> 32, 100 -> 1.
        EXPECT_EQ(font.GetCellWidth(), 0);
        EXPECT_EQ(font.GetCellHeight(), 0);
        EXPECT_EQ(font.GetFontHeight(), 32);
        EXPECT_EQ(font.GetFontWidth(), 1);
        // The sixth header line, "Font Name,0", is passed over unparsed, so the name stays empty.
        EXPECT_TRUE(font.GetName().empty());

        ASSERT_EQ(font.GetGlyphTexCoords().size(), 224u);
        ASSERT_EQ(font.GetGlyphWidths().size(), 224u);
        // The first cell belongs to the start character, not to code 0. The vertical coordinate is
        // the cell's lower edge counted from the bottom of the image, 1 - (row + 1) / 16: row 0
        // gives 0.9375. Entry 17 is row 1, column 1, so 1 - 2 / 16 = 0.875; entry 223 is row 13,
        // column 15, so 1 - 14 / 16 = 0.125.
        EXPECT_EQ(font.GetGlyphTexCoords()[0], glm::vec2(0.0f, 0.9375f)) << "the space is the top-left cell";
        EXPECT_EQ(font.GetGlyphTexCoords()[17], glm::vec2(0.0625f, 0.875f));
        EXPECT_EQ(font.GetGlyphTexCoords()[223], glm::vec2(0.9375f, 0.125f)) << "row 13, last column";
        // Widths are divided by 64 without truncation, whatever the cell size: 32 / 64 = 0.5,
        // although the glyph fills its cell.
        EXPECT_FLOAT_EQ(font.GetGlyphWidths()[32], 0.5f) << "a width of 32 pixels";
        EXPECT_FLOAT_EQ(font.GetGlyphWidths()[1], 1.0f / 64.0f);
    }
}

TEST_F(FontTest, CellWidthOfAHundredIsStoredAsOne)
{
    Font font(nullptr);
    ASSERT_TRUE(font.LoadCSV(Write("big.csv", MakeFontMetrics(400, 400, 100, 100, 0, RampWidths(16)))));
    // Columns come from the pixel sizes in the file, 400 / 100 = 4, not from the stored cell
    // width, which is 100 / 64 truncated to 1.
    EXPECT_EQ(font.GetColumns(), 4);
    EXPECT_EQ(font.GetCellCount(), 16);
    EXPECT_EQ(font.GetCellWidth(), 1);
    EXPECT_EQ(font.GetCellHeight(), 1);
    EXPECT_FLOAT_EQ(font.GetCellSize(), 0.25f);
    // Entry 5 is row 1, column 1 of the 4 x 4 grid: 1 / 4 = 0.25 across and 1 - 2 / 4 = 0.5 up.
    EXPECT_EQ(font.GetGlyphTexCoords()[5], glm::vec2(0.25f, 0.5f));
    // Entries past the described glyphs stay zero.
    EXPECT_EQ(font.GetGlyphTexCoords()[16], glm::vec2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(font.GetGlyphWidths()[16], 0.0f);
}

TEST_F(FontTest, FaultyMetricsFilesFailWithTheirLines)
{
    const std::string good = MakeFontMetrics(512, 512, 32, 32, 32, RampWidths(224));
    auto replaceLine = [&](int number, const std::string& with) {
        std::string text = good;
        size_t start = 0;
        for (int i = 1; i < number; ++i)
            start = text.find('\n', start) + 1;
        // The line end stays in place, so even an empty replacement leaves a blank line and moves
        // none of the later ones.
        size_t end = text.find('\n', start);
        return text.replace(start, end - start, with);
    };
    // Keeps `count` whole lines with their line ends, so the next read finds the end of the file
    // and not a broken line.
    auto firstLines = [&](int count) {
        size_t end = 0;
        for (int i = 0; i < count; ++i)
            end = good.find('\n', end) + 1;
        return good.substr(0, end);
    };
    struct Case
    {
        const char* what;
        std::string text;
        bool loads;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"header line without comma",
         replaceLine(1, "Image Width 512"),
         false,
         {"ERROR:   Font - Cannot find Index for CSV Column in string [Image Width 512]"}},
        {"header line ending at its comma",
         replaceLine(3, "Cell Width,"),
         false,
         {"ERROR:   Font - Index out of Range in string [Cell Width,]"}},
        {"literal -1", replaceLine(4, "Cell Height,-1"), false, {}},
        {"width line without comma",
         replaceLine(8 + 32 + 5, "Char 36"),
         false,
         {"ERROR:   Font - Cannot find Index for CSV Column in string [Char 36]"}},
        {"end of file in the header",
         firstLines(3),
         false,
         {"ERROR:   Font - Cannot find Index for CSV Column in string []"}},
        {"end of file in the widths",
         firstLines(8 + 32 + 10),
         false,
         {"ERROR:   Font - Cannot find Index for CSV Column in string []"}},
        {"cell width 0", MakeFontMetrics(512, 512, 0, 32, 32, RampWidths(224)), false, {}},
        {"more than 224 glyphs", MakeFontMetrics(512, 512, 16, 16, 32, RampWidths(992)), false, {}},
        // A start character outside the grid: no glyph count, or a skip far past the file.
        {"negative start character", MakeFontMetrics(512, 512, 128, 128, -5, RampWidths(21)), false, {}},
        {"negative start character, no column", MakeFontMetrics(16, 512, 32, 32, -5, RampWidths(5)), false, {}},
        {"start character past the cells", MakeFontMetrics(512, 512, 128, 128, 16, RampWidths(4)), false, {}},
        {"huge start character", replaceLine(5, "Start Char,2000000000"), false, {}},
        {"image narrower than a cell", MakeFontMetrics(16, 512, 32, 32, 0, RampWidths(16)), false, {}},
        {"cell height 0", MakeFontMetrics(512, 512, 32, 0, 0, RampWidths(16)), false, {}},
        // Rows times columns past what an int holds.
        {"grid of more cells than an int counts", MakeFontMetrics(2147483647, 2147483647, 1, 1, 32, RampWidths(224)),
         false, {}},
        // Lines that are never parsed are read all the same; one without a value is named.
        {"ignored sixth line",
         replaceLine(6, "no comma here"),
         true,
         {"WARNING: Font metrics file '" + m_dir + "/faulty.csv' line 6 [no comma here] has no value; the font is "
          "made from the lines as they stand"}},
        {"ignored code line",
         replaceLine(9, ""),
         true,
         {"WARNING: Font metrics file '" + m_dir + "/faulty.csv' line 9 [] has no value; the font is made from the "
          "lines as they stand"}},
        {"value between blanks", replaceLine(1, "Image Width,  512 "), true, {}},
        {"value with text after it",
         replaceLine(1, "Image Width,  512 px"),
         false,
         {"ERROR:   Font - Value is not a number in string [Image Width,  512 px]"}},
        // A glyph is drawn within its 32-pixel cell; 0 is the width of a code with nothing to print.
        {"width below 0",
         replaceLine(8 + 65 + 1, "Char 65 Base Width,-2147483648"),
         false,
         {"ERROR:   Font - Width of character 65 is not within 0 to the cell width 32 in string [Char 65 Base "
          "Width,-2147483648]"}},
        {"width -1",
         replaceLine(8 + 65 + 1, "Char 65 Base Width,-1"),
         false,
         {"ERROR:   Font - Width of character 65 is not within 0 to the cell width 32 in string [Char 65 Base "
          "Width,-1]"}},
        {"width past the cell",
         replaceLine(8 + 65 + 1, "Char 65 Base Width,33"),
         false,
         {"ERROR:   Font - Width of character 65 is not within 0 to the cell width 32 in string [Char 65 Base "
          "Width,33]"}},
        {"width past what an int holds",
         replaceLine(8 + 65 + 1, "Char 65 Base Width,99999999999"),
         false,
         {"ERROR:   Font - Width of character 65 is not within 0 to the cell width 32 in string [Char 65 Base "
          "Width,99999999999]"}},
        {"width of the whole cell", replaceLine(8 + 65 + 1, "Char 65 Base Width,32"), true, {}},
        {"width 0", replaceLine(8 + 65 + 1, "Char 65 Base Width,0"), true, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A new font for each case, so no value from an earlier load can hide a failure.
        Font font(nullptr);
        LogCapture log;
        // The file name is part of the WARNING lines expected above; change both together.
        EXPECT_EQ(font.LoadCSV(Write("faulty.csv", c.text)), c.loads);
        EXPECT_EQ(log.Lines(), c.lines);
    }

    Font font(nullptr);
    LogCapture log;
    // LoadCSV is silent about a file it cannot open; in that case the only line comes from
    // Font::Create.
    EXPECT_FALSE(font.LoadCSV(m_dir + "/missing.csv"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FontTest, ParseCSVValueReadsTheIntegerAfterTheFirstComma)
{
    struct Case
    {
        const char* line;
        int value;
    };
    // The value is read as atoi reads it: leading blanks are skipped, trailing text is dropped and
    // a word gives 0. LoadCSV is stricter and refuses "512 px". Only the first comma counts, so
    // "a,b,5" reads "b". The result -1 stands for a missing comma or an empty value.
    const Case cases[] = {
        {"Image Width,512", 512}, {"a, 7x", 7}, {"a,abc", 0}, {"a,b,5", 0}, {"a,-3", -3},
        {",42", 42},              {"noComma", -1}, {"a,", -1},
    };
    // One capture spans the whole table: the two cases without a value log one error each, and the
    // others none.
    LogCapture log;
    for (const Case& c : cases)
        EXPECT_EQ(Font::ParseCSVValue(c.line), c.value) << c.line;
    EXPECT_EQ(log.Count(LOG_ERROR), 2u) << log.Text();
}

TEST_F(FontTest, LookupsFallBackToTheStartGlyph)
{
    // Each glyph's width tells which entry a lookup chose: entry i has width i / 64.
    struct Case
    {
        const char* what;
        int cells, startChar;
        unsigned char code;
        int entry;
    };
    // A plain code gives entry code - start: 'A' is 65 - 32 = 33. Above 0x7F only special
    // characters are looked up, so 0xE9 falls back to 0 although 233 - 32 = 201 is within the
    // lists, while 0xFC gives 252 - 32 = 220. With 8 x 8 = 64 cells from code 0, '?' (63) is the
    // last glyph and 'A' is past it. From start 200, 0xFC is entry 52, and 0x80 (128) lies below
    // the start.
    const Case cases[] = {
        {"letter", 16, 32, 'A', 33},
        {"last ASCII", 16, 32, 0x7F, 95},
        {"control character", 16, 32, 0x0A, 0},
        {"e acute is not special", 16, 32, 0xE9, 0},
        {"u umlaut", 16, 32, 0xFC, 220},
        {"euro sign", 16, 32, 0x80, 96},
        {"sharp s", 16, 32, 0xDF, 191},
        // Start characters far from 32 must not reach outside the lists.
        {"start 0, beyond the cells", 8, 0, 'A', 0},
        {"start 0, last cell", 8, 0, '?', 63},
        {"start 0, special beyond the lists", 8, 0, 0xFC, 0},
        {"start 200, special in range", 16, 200, 0xFC, 52},
        {"start 200, special below start", 16, 200, 0x80, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The loader reads one width for each cell from the start character on, 16 x 16 - 32 = 224
        // or 16 x 16 - 200 = 56; fewer lines would end the file early and fail the load.
        const int glyphs = c.cells * c.cells - c.startChar;
        std::vector<int> widths;
        for (int i = 0; i < glyphs; ++i)
            widths.push_back(i);
        Font font(nullptr);
        // Cells wide enough for the widths that tell the entries apart.
        ASSERT_TRUE(font.LoadCSV(
            Write("lookup.csv", MakeFontMetrics(4096, 4096, 4096 / c.cells, 4096 / c.cells, c.startChar, widths))));
        // Where char is signed, 0xFC arrives as -4, so this also checks that a lookup takes the
        // code as unsigned.
        const char code = static_cast<char>(c.code);
        EXPECT_FLOAT_EQ(font.GetCharWidth(code), static_cast<float>(c.entry) / 64.0f);
        // Width 0 belongs to entry 0 but also to an unfilled entry. The coordinates tell them
        // apart: entry 0 of 16 columns is at (0, 0.9375), an unfilled one at (0, 0).
        EXPECT_EQ(font.GetCharTexCoord(code), font.GetGlyphTexCoords()[static_cast<size_t>(c.entry)]);
    }
}

} // namespace
} // namespace tav
