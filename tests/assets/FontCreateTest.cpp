/*
 * Checks what Font::Create returns and logs when a metrics file is read together with a real
 * texture. The fixture makes a 64x64 atlas for each test; the tests write variants of a metrics
 * text to its folder, pass the path to Font::Create and compare the returned pointer and the
 * captured log. A refused file gives an empty pointer and a line naming it, often after a line
 * with the cause. An accepted file logs nothing, or one WARNING if the fault lies in lines that
 * can be tolerated. Log lines are compared whole and in order, so a reworded message has to be
 * reworded here too.
 */
#include "assets/Font.h"
#include "assets/Texture.h"
#include "engine/LogCapture.h"
#include "tests/assets/FontMetrics.h"
#include "tests/assets/TestImages.h"
#include "tests/support/GLTestContext.h"
#include "tests/support/TestPaths.h"

#include <GL/glew.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace tav
{
namespace
{

class FontCreateTest : public GLTest
{
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        // A skip raised in the base SetUp only leaves that function, so it has to be asked for
        // here; without the return, the OpenGL calls below would run in a skipped test.
        if (IsSkipped())
            return;
        m_dir = MakeTempDir("font_create");
        ASSERT_TRUE(WriteSolidTestImage(m_dir + "/atlas.tga", 64, 64, TestPixel{255, 255, 255, 128}, 32));
        m_atlas = Texture::LoadTexture2D(m_dir + "/atlas.tga", 0x2, GL_BGRA, GL_RGBA);
        ASSERT_TRUE(m_atlas);
        // Leaves no 2D texture bound, so Font::Create does not run with the atlas still bound from
        // loading.
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // Uses EXPECT_TRUE because the ASSERT macros return without a value and do not compile in a
    // function returning a string. A failed write is reported, and the path still goes to the
    // caller.
    std::string Metrics(const std::string& name, const std::string& text)
    {
        const std::string path = m_dir + "/" + name;
        EXPECT_TRUE(WriteTextFile(path, text));
        return path;
    }
    std::string m_dir;
    // The fixture's own reference; a use count of 1 means that no font holds the atlas any more.
    std::shared_ptr<Texture> m_atlas;
};

TEST_F(FontCreateTest, CreateSharesTheAtlasAndReadsTheMetrics)
{
    // A 4 x 4 grid of 16-pixel cells from code 0, every glyph 8 pixels wide.
    LogCapture log;
    std::shared_ptr<Font> font =
        Font::Create(m_atlas, Metrics("ok.csv", MakeFontMetrics(64, 64, 16, 16, 0, std::vector<int>(16, 8))));
    ASSERT_TRUE(font);
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
    EXPECT_EQ(font->GetTexture(), m_atlas);
    EXPECT_EQ(font->GetCellCount(), 16);
    // Code 3 is entry 3 - 0 = 3, and widths are kept in units of 64 pixels: 8 / 64 = 0.125.
    EXPECT_FLOAT_EQ(font->GetCharWidth('\x03'), 0.125f);
    // The weak pointer expires only if nothing besides `font` owned the object, so this also shows
    // that Font::Create kept no reference of its own.
    std::weak_ptr<Font> weak = font;
    font.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(m_atlas.use_count(), 1) << "the font released its atlas";
}

TEST_F(FontCreateTest, FailuresAreAnsweredEmptyWithTheirLines)
{
    const std::string good = MakeFontMetrics(64, 64, 16, 16, 0, std::vector<int>(16, 8));
    std::string noComma = good;
    // Replaces the first line up to its line end but not the line end itself, so the lines after
    // it keep their numbers.
    noComma.replace(0, good.find('\n'), "Image Width 64");
    struct Case
    {
        const char* what;
        std::shared_ptr<Texture> texture;
        std::string path;
        // All the lines the call may log, in order; an empty list demands silence.
        std::vector<std::string> lines;
    };
    // The initialisers write all the files before the first Create, so each file needs its own
    // name. Cells of 4 pixels give 16 x 16 = 256 glyphs, past the limit of 224; start -3 gives 16
    // + 3 = 19 glyphs, and start 40 lies past the 16 cells. Cells of 17 pixels fit 3 times into 64
    // and leave 13 over; cells of 32x16 fill the image, but as 2 columns by 4 rows. The 32x32
    // image is a sound grid in itself and fails only against the atlas.
    const Case cases[] = {
        {"empty texture", nullptr, Metrics("good.csv", good), {}},
        {"empty path", m_atlas, "", {}},
        {"missing file",
         m_atlas,
         m_dir + "/missing.csv",
         {"ERROR:   Font initialization failed for '" + m_dir + "/missing.csv'"}},
        {"header without comma",
         m_atlas,
         Metrics("nocomma.csv", noComma),
         {"ERROR:   Font - Cannot find Index for CSV Column in string [Image Width 64]",
          "ERROR:   Font initialization failed for '" + m_dir + "/nocomma.csv'"}},
        {"cell width 0",
         m_atlas,
         Metrics("zero.csv", MakeFontMetrics(64, 64, 0, 16, 0, std::vector<int>(16, 8))),
         {"ERROR:   Font initialization failed for '" + m_dir + "/zero.csv'"}},
        {"more than 224 glyphs",
         m_atlas,
         Metrics("many.csv", MakeFontMetrics(64, 64, 4, 4, 0, std::vector<int>(256, 8))),
         {"ERROR:   Font initialization failed for '" + m_dir + "/many.csv'"}},
        {"start character below the cells",
         m_atlas,
         Metrics("below.csv", MakeFontMetrics(64, 64, 16, 16, -3, std::vector<int>(19, 8))),
         {"ERROR:   Font initialization failed for '" + m_dir + "/below.csv'"}},
        {"start character past the cells",
         m_atlas,
         Metrics("past.csv", MakeFontMetrics(64, 64, 16, 16, 40, std::vector<int>(4, 8))),
         {"ERROR:   Font initialization failed for '" + m_dir + "/past.csv'"}},
        // The metrics must fit the atlas they are read with.
        {"image width one less than the atlas's",
         m_atlas,
         Metrics("narrow.csv", MakeFontMetrics(63, 64, 16, 16, 0, std::vector<int>(16, 8))),
         {"ERROR:   Font - Image Width 63 and Image Height 64 of '" + m_dir +
              "/narrow.csv' are not the 64x64 pixels of its atlas",
          "ERROR:   Font initialization failed for '" + m_dir + "/narrow.csv'"}},
        {"image half the atlas's",
         m_atlas,
         Metrics("half.csv", MakeFontMetrics(32, 32, 16, 16, 0, std::vector<int>(4, 8))),
         {"ERROR:   Font - Image Width 32 and Image Height 32 of '" + m_dir +
              "/half.csv' are not the 64x64 pixels of its atlas",
          "ERROR:   Font initialization failed for '" + m_dir + "/half.csv'"}},
        {"cells that do not tile the image",
         m_atlas,
         Metrics("odd.csv", MakeFontMetrics(64, 64, 17, 17, 0, std::vector<int>(9, 8))),
         {"ERROR:   Font - Cells of 17x17 pixels do not tile the 64x64 image of '" + m_dir +
              "/odd.csv' in a square grid",
          "ERROR:   Font initialization failed for '" + m_dir + "/odd.csv'"}},
        {"cells wider than high",
         m_atlas,
         Metrics("wide.csv", MakeFontMetrics(64, 64, 32, 16, 0, std::vector<int>(8, 8))),
         {"ERROR:   Font - Cells of 32x16 pixels do not tile the 64x64 image of '" + m_dir +
              "/wide.csv' in a square grid",
          "ERROR:   Font initialization failed for '" + m_dir + "/wide.csv'"}},
        {"a folder in the place of the metrics",
         m_atlas,
         m_dir,
         {"WARNING: Font metrics file '" + m_dir + "' is refused: it is a folder, not a file",
          "ERROR:   Font initialization failed for '" + m_dir + "'"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Opened anew for each case, so the comparison sees the lines of this call alone.
        LogCapture log;
        EXPECT_FALSE(Font::Create(c.texture, c.path));
        EXPECT_EQ(log.Lines(), c.lines);
    }
}

TEST_F(FontCreateTest, GarbledMetricsAreRefusedWithTheLineAndTheFile)
{
    // Values and keys that atoi would read something from: "NaN" reads as 0, "3~" as 3, and a
    // garbled code in a key would put the widths on other glyphs.
    const std::string good = MakeFontMetrics(64, 64, 16, 16, 0, std::vector<int>(16, 8));
    // Changes the first match in a copy of the sound text. `from` has to occur in it: otherwise
    // find returns npos, and replace throws std::out_of_range for that position.
    auto replaced = [&](const std::string& from, const std::string& to)
    {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case
    {
        const char* name;
        std::string text;
        std::string line; ///< the ERROR line before the one naming the file
    };
    // Each file differs from the sound one in a single line. In key.csv the value 8 stays valid,
    // so the refusal comes from the key alone: the line's position calls for code 12.
    const Case cases[] = {
        {"nan.csv", replaced("Char 5 Base Width,8", "Char 5 Base Width,NaN"),
         "ERROR:   Font - Value is not a number in string [Char 5 Base Width,NaN]"},
        {"tilde.csv", replaced("Char 7 Base Width,8", "Char 7 Base Width,3~"),
         "ERROR:   Font - Value is not a number in string [Char 7 Base Width,3~]"},
        {"header.csv", replaced("Cell Width,16", "Cell Width,1x6"),
         "ERROR:   Font - Value is not a number in string [Cell Width,1x6]"},
        {"key.csv", replaced("Char 12 Base Width,8", "Char 1~ Base Width,8"),
         "ERROR:   Font - Key does not name character 12 in string [Char 1~ Base Width,8]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = Metrics(c.name, c.text);
        LogCapture log;
        EXPECT_FALSE(Font::Create(m_atlas, path));
        // LoadCSV logs the cause first; Font::Create then adds the line with the path.
        EXPECT_EQ(log.Lines(),
                  (std::vector<std::string>{c.line, "ERROR:   Font initialization failed for '" + path + "'"}));
    }
    // The loader goes on: the sound file makes its font afterwards.
    LogCapture log;
    EXPECT_TRUE(Font::Create(m_atlas, Metrics("good.csv", good)));
    EXPECT_TRUE(log.Lines().empty()) << log.Text();
}

TEST_F(FontCreateTest, LinesTheFormatDoesNotKnowGiveOneWarningAndTheFontIsMadeAsBefore)
{
    // Copies of a generated metrics file: keys changed by a byte, or a line cut short.
    const std::string generated = GeneratedFileBytes("fonts/Arial2.csv");
    ASSERT_FALSE(generated.empty());
    // Line `number` (from 1) of the generated file.
    auto lineOf = [&](int number)
    {
        size_t start = 0;
        // Steps past number - 1 line ends. The line has to exist: after the last line end find
        // returns npos, and npos + 1 wraps to 0, which starts over at the top.
        for (int i = 1; i < number; ++i)
            start = generated.find('\n', start) + 1;
        return generated.substr(start, generated.find('\n', start) - start);
    };
    // Applies the changes in turn, each to the first match in the text the previous one left.
    auto replaced = [&](std::initializer_list<std::pair<std::string, std::string>> changes)
    {
        std::string text = generated;
        for (const auto& [from, to] : changes)
            text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The widths of the space, 'a' and 't' are lines 41, 106 and 125 (8 header lines, then code 0 on).
    const std::string space = lineOf(41);
    // rfind from position 0 is a prefix test. It confirms the line arithmetic, 8 + 32 + 1 = 41,
    // before an expected message is built from this line.
    ASSERT_EQ(space.rfind("Char 32 Base Width,", 0), 0u) << space;
    const std::string cut = "Char 7 Ba";
    struct Case
    {
        const char* name;
        std::string text;
        std::string line; ///< what the WARNING says after the file's name
    };
    const Case cases[] = {
        {"keys.csv",
         replaced({{"Char 32 Base Width,", "Char 32 Bate Width,"},
                   {"Char 97 Base Width,", "Char 97 Base Wid<h,"},
                   {"Char 116 Base Width,", "Chas 116 Base Width,"}}),
         "line 41 [Char 32 Bate Width" + space.substr(space.find(',')) + "] has a key other than 'Char 32 Base Width'"},
        {"cut.csv", replaced({{lineOf(16) + "\n", cut + "\n"}}), "line 16 [" + cut + "] has no value"},
    };
    // The metrics are the generated atlas's, which they must fit.
    const std::shared_ptr<Texture> atlas =
        Texture::LoadTexture2D(DataDir() + "/fonts/Arial2.tga", 0x2, GL_BGRA, GL_RGBA);
    ASSERT_TRUE(atlas);
    // Made before a capture is opened in this test; it is the reference for the comparisons below.
    const std::shared_ptr<Font> sound = Font::Create(atlas, DataDir() + "/fonts/Arial2.csv");
    ASSERT_TRUE(sound);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = Metrics(c.name, c.text);
        LogCapture log;
        std::shared_ptr<Font> font = Font::Create(atlas, path);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"WARNING: Font metrics file '" + path + "' " + c.line +
                                                        "; the font is made from the lines as they stand"});
        // The rest of the file is read as before: the font is the generated one.
        ASSERT_TRUE(font);
        // Equal lists show that the widths of the space, 'a' and 't' still reached their own
        // entries despite the spoiled keys.
        EXPECT_EQ(font->GetGlyphWidths(), sound->GetGlyphWidths());
        EXPECT_EQ(font->GetGlyphTexCoords(), sound->GetGlyphTexCoords());
        EXPECT_EQ(font->GetCellCount(), sound->GetCellCount());
    }
}

} // namespace
} // namespace tav
