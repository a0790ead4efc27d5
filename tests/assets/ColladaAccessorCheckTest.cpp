// COLLADA files whose accessors read outside the arrays they name, whose skin weights name
// joints, weights or vertices that are not there, or whose primitives' counts and input offsets
// ask for more indices than the file holds, are refused before the importer reads them (it reads
// at offset + index * stride, and at those indices, unchecked, and sets aside what the counts
// ask); sound files pass and still import.
#include "assets/ColladaAccessorCheck.h"
#include "assets/Model.h"
#include "engine/LogCapture.h"
#include "tests/assets/ModelFixtures.h"
#include "tests/support/TestPaths.h"

#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace tav
{
namespace
{

using fixtures::WriteFixture;

/// The skinned, animated fixture with the first `from` replaced by `to`.
std::string Damaged(const std::string& from, const std::string& to)
{
    // The rows of this file's tables start from this one fixture, apart from the text that is not
    // COLLADA. Its numbers are what the expected reasons quote: 2 joints, 3 weights, 3 vertices,
    // and one triangle with three inputs.
    std::string text = fixtures::SkinnedCollada(2, 2, true);
    const size_t at = text.find(from);
    // An ASSERT cannot stand here, since it returns without a value and this function returns a
    // string. A `from` that is not in the fixture therefore marks the test as failed and the text
    // goes back unchanged.
    EXPECT_NE(at, std::string::npos) << from;
    // The guard is needed because replace() throws std::out_of_range at npos, which would end the
    // test before the message above could help.
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

/// The skinned fixture's triangle as another primitive: `head` in place of its start tag, `before`
/// between its inputs and its <p>, and `tail` in place of its end tag.
std::string Primitive(const std::string& head, const std::string& before, const std::string& tail)
{
    // The start tag is swapped first, through Damaged, which also reports a fixture whose tag has
    // changed. The inputs that follow the tag stay as they are, so the new primitive reads the
    // same three inputs.
    std::string text = Damaged("<triangles count=\"1\">", head);
    // The end tag belongs to the text sought, so that it goes together with the list and `tail`
    // can close the element under its new name. The text must match the fixture to the character.
    const std::string list = "<p>0 0 0 1 0 1 2 0 2</p></triangles>";
    const size_t at = text.find(list);
    EXPECT_NE(at, std::string::npos);
    // With the polylist head, `before` as <vcount>3</vcount> and `tail` as </polylist>, the result
    // is a polylist of one polygon with three corners over the same nine indices.
    if (at != std::string::npos)
        text.replace(at, list.size(), before + "<p>0 0 0 1 0 1 2 0 2</p>" + tail);
    return text;
}

// One row of a table: a file's text and the verdict expected for it. Rows run independently of one
// another, so a new case needs nothing but its own row.
struct Case
{
    const char* name;
    std::string content;
    bool passes;
    // A sound row gives "", which find() meets at position 0 of whatever string it searches, so
    // such a row demands nothing of the reason.
    const char* problem; ///< part of the reason for a refused file
};

TEST(ColladaAccessorCheck, RefusesAccessorsOutsideTheirArraysAndPassesSoundFiles)
{
    // The whole start tag is sought, not just its stride, because the array's name is what singles
    // out this accessor. The array behind it holds 32 values, two matrices of 16, so count 2 with
    // stride 16 fits exactly.
    const std::string bind = "<accessor source=\"#skin-bind-arr\" count=\"2\" stride=\"16\">";
    // The array behind this one holds the two values "0 2". Count 2 with offset 1 would read the
    // values at 1 and 2, and the last one is at 1, hence the row "offset one too far".
    const std::string times = "<accessor source=\"#a-in-arr\" count=\"2\" stride=\"1\">";
    // Numbers fail in two ways. 99999999999 does not fit in 32 bits and is refused as out of
    // range, while 4294967295 does fit and is refused against the array's size. In <v> the pairs
    // are joint, then weight, so "0 3" names weight 3 where 0 to 2 exist. &#35; is '#' written as
    // a character reference, which is refused and not resolved. The literal "\xff\xff" "1" is
    // split because a hex escape would otherwise take the 1 as another digit.
    const Case cases[] = {
        {"sound", fixtures::SkinnedCollada(2, 2, true), true, ""},
        {"stride huge", Damaged(bind, "<accessor source=\"#skin-bind-arr\" count=\"2\" stride=\"2147483647\">"), false,
         "an <accessor> of 'skin-bind-arr' reading 2 x 2147483647 values from 0 of an array of 32"},
        {"stride past 32 bits", Damaged(bind, "<accessor source=\"#skin-bind-arr\" count=\"2\" stride=\"99999999999\">"),
         false, "an <accessor> stride out of range"},
        {"stride -1", Damaged(bind, "<accessor source=\"#skin-bind-arr\" count=\"2\" stride=\"-1\">"), false,
         "an <accessor> stride '-1' that is not a whole number"},
        {"stride below its params", Damaged(bind, "<accessor source=\"#skin-bind-arr\" count=\"2\" stride=\"1\">"),
         false, "an <accessor> of stride 1 for 16 values"},
        {"count huge", Damaged(times, "<accessor source=\"#a-in-arr\" count=\"4294967295\" stride=\"1\">"), false,
         "reading 4294967295 x 1 values from 0 of an array of 2"},
        {"count -1", Damaged(times, "<accessor source=\"#a-in-arr\" count=\"-1\" stride=\"1\">"), false,
         "an <accessor> count '-1' that is not a whole number"},
        {"offset huge", Damaged(times, "<accessor source=\"#a-in-arr\" count=\"2\" offset=\"2147483647\" stride=\"1\">"),
         false, "reading 2 x 1 values from 2147483647 of an array of 2"},
        {"offset one too far", Damaged(times, "<accessor source=\"#a-in-arr\" count=\"2\" offset=\"1\" stride=\"1\">"),
         false, "reading 2 x 1 values from 1 of an array of 2"},
        {"float array count past its values", Damaged("count=\"2\">0 2</float_array>", "count=\"3\">0 2</float_array>"),
         false, "a <float_array> 'a-in-arr' that claims 3 values and holds 2"},
        {"name array count past its names", Damaged("count=\"2\">LINEAR LINEAR", "count=\"9\">LINEAR LINEAR"), false,
         "a <Name_array> 'a-interp-arr' that claims 9 values and holds 2"},
        {"array count not a number", Damaged("count=\"2\">0 2</float_array>", "count=\"2x\">0 2</float_array>"), false,
         "a <float_array> count '2x' that is not a whole number"},
        {"source written with a reference", Damaged("source=\"#a-in-arr\"", "source=\"&#35;a-in-arr\""), false,
         "character reference"},
        {"joint index huge", Damaged("<v>0 2 ", "<v>2147483647 2 "), false, "a joint index 2147483647 of 2 joints"},
        {"weight index past the weights", Damaged("<v>0 2 ", "<v>0 3 "), false, "a weight index 3 of 3 weights"},
        {"weight index -1", Damaged("<v>0 2 ", "<v>0 -1 "), false, "a <v> value '-1' that is not a whole number"},
        {"weights for fewer vertices than the mesh",
         Damaged("<vertex_weights count=\"3\">", "<vertex_weights count=\"2\">"), false,
         "<vertex_weights> for 2 vertices of a mesh of 3"},
        {"counts for fewer vertices", Damaged("<vcount>2 2 1<", "<vcount>2 2<"), false, "a <vcount> of 2 for 3 vertices"},
        // The importer reads an index list until its end and stops moving at a non-digit: the
        // list grew until the machine ran out of memory.
        {"index list with damaged bytes", Damaged("<p>0 0 0 1", "<p>0 0 0 \xff\xff" "1"), false,
         "a <p> value '\xff\xff" "1' that is not a whole number in range"},
        {"index list with a sign", Damaged("<p>0 0 0 1", "<p>0 0 0 -1"), false, "a <p> value '-1'"},
        {"not a COLLADA file", "xof 0303txt 0032\nMesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3;0,1,2;; }\n", true, ""},
    };
    // The checks in the loop are EXPECTs, so a row that fails does not hide the rows after it.
    for (const Case& c : cases)
    {
        // A new string for each row keeps the reason of one row from satisfying the next.
        std::string problem;
        EXPECT_EQ(ColladaAccessorCheck::CheckContent(c.content, problem), c.passes) << c.name << ": " << problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    }
}

TEST(ColladaAccessorCheck, RefusesPrimitivesWhoseCountsAskForMoreThanTheFileHolds)
{
    // The triangle reads three indices per corner: position, normal and UV at offsets 0, 1, 2.
    const std::string uv = "source=\"#tri-uv\" offset=\"2\"";
    // Changes the offset of the UV input alone. With three inputs the offsets may run from 0 to 2,
    // so 3 is the smallest value refused.
    const auto offset = [&](const std::string& value) { return Damaged(uv, "source=\"#tri-uv\" offset=\"" + value + "\""); };
    const std::string polylist = "<polylist count=\"1\">";
    // The need is corners times indices per corner. Count 2 asks for 2 x 3 = 6 corners of 3
    // indices, 18 where the <p> holds 9. For 2147483647 triangles the corners come to 6442450941,
    // more than 32 bits hold, so the reason also shows that the product did not wrap. Lines take
    // two corners each, and a polylist takes the sum of its sizes. For polygons the count is held
    // against the number of <p> elements. A count of 0 passes although the <p> still holds nine
    // indices.
    const Case cases[] = {
        {"sound polylist", Primitive(polylist, "<vcount>3</vcount>", "</polylist>"), true, ""},
        {"sound polygons", Primitive("<polygons count=\"1\">", "", "</polygons>"), true, ""},
        {"sound strip", Primitive("<tristrips count=\"1\">", "", "</tristrips>"), true, ""},
        {"sound triangles without any", Damaged("<triangles count=\"1\">", "<triangles count=\"0\">"), true, ""},
        // The importer set aside 3 x count x (highest offset + 1) indices: 96 GiB for this one.
        {"input offset huge", offset("2147483647"), false, "an <input> offset 2147483647 in a <triangles> of 3 inputs"},
        {"input offset of the input count", offset("3"), false, "an <input> offset 3 in a <triangles> of 3 inputs"},
        {"input offset past 32 bits", offset("99999999999"), false, "an <input> offset out of range"},
        {"input offset -1", offset("-1"), false, "an <input> offset '-1' that is not a whole number"},
        {"triangle count huge", Damaged("<triangles count=\"1\">", "<triangles count=\"2147483647\">"), false,
         "a <p> of 9 indices where a <triangles> of count 2147483647 needs 6442450941 x 3"},
        {"triangle count one too many", Damaged("<triangles count=\"1\">", "<triangles count=\"2\">"), false,
         "a <p> of 9 indices where a <triangles> of count 2 needs 6 x 3"},
        {"triangle count not a number", Damaged("<triangles count=\"1\">", "<triangles count=\"NaN\">"), false,
         "a <triangles> count 'NaN' that is not a whole number"},
        {"line count huge", Primitive("<lines count=\"2147483647\">", "", "</lines>"), false,
         "a <p> of 9 indices where a <lines> of count 2147483647 needs 4294967294 x 3"},
        // The importer set aside the count of sizes before it read one.
        {"polylist count huge", Primitive("<polylist count=\"2147483647\">", "<vcount>3</vcount>", "</polylist>"), false,
         "a <vcount> of 1 values for a <polylist> of 2147483647"},
        {"polylist without its sizes", Primitive(polylist, "<vcount/>", "</polylist>"), false,
         "a <vcount> of 0 values for a <polylist> of 1"},
        {"polygon size huge", Primitive(polylist, "<vcount>2147483647</vcount>", "</polylist>"), false,
         "a <p> of 9 indices where a <polylist> of count 1 needs 2147483647 x 3"},
        {"sizes of a triangle list", Primitive("<triangles count=\"2147483647\">", "<vcount>3</vcount>", "</triangles>"),
         false, "a <vcount> of 1 values for a <triangles> of 2147483647"},
        // The importer asserts that the lists gave the count, and its assertions end the process.
        {"triangles with a second list", Primitive("<triangles count=\"1\">", "<p>0 0 0 1 0 1 2 0 2</p>", "</triangles>"),
         false, "a <triangles> of count 1 with 2 <p> elements"},
        {"triangles without a list", Damaged("<p>0 0 0 1 0 1 2 0 2</p>", ""), false,
         "a <triangles> of count 1 with 0 <p> elements"},
        {"polygons of a count past their lists", Primitive("<polygons count=\"2\">", "", "</polygons>"), false,
         "a <polygons> of count 2 with 1 <p>"},
    };
    for (const Case& c : cases)
    {
        std::string problem;
        EXPECT_EQ(ColladaAccessorCheck::CheckContent(c.content, problem), c.passes) << c.name << ": " << problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    }
}

// Ties the check to the importer: three spellings of one triangle pass the check, and each must
// then import as one mesh with one face and three vertices.
TEST(ColladaAccessorCheck, PrimitivesThatPassImportAsTheTriangle)
{
    const std::string dir = MakeTempDir("collada_primitives");
    const std::pair<const char*, std::string> files[] = {
        {"triangles.dae", fixtures::SkinnedCollada(2, 2, true)},
        {"polylist.dae", Primitive("<polylist count=\"1\">", "<vcount>3</vcount>", "</polylist>")},
        {"polygons.dae", Primitive("<polygons count=\"1\">", "", "</polygons>")},
    };
    for (const auto& [name, content] : files)
    {
        std::string problem;
        EXPECT_TRUE(ColladaAccessorCheck::CheckContent(content, problem)) << name << ": " << problem;
        // The capture starts before the import, so that the error count at the end of the round
        // covers this file's lines.
        LogCapture log;
        // A new model for each file, so that the scene examined below cannot be left over from the
        // file before.
        Model model;
        EXPECT_TRUE(model.ImportFromFile(WriteFixture(dir, name, content), MOLF_triangulate)) << name << log.Text();
        // These two are ASSERTs because the lines after them go through the scene pointer and into
        // mMeshes[0]. A failure here leaves the test, and the remaining files are not tried.
        ASSERT_NE(model.GetScene(), nullptr) << name;
        ASSERT_EQ(model.GetScene()->mNumMeshes, 1u) << name;
        EXPECT_EQ(model.GetScene()->mMeshes[0]->mNumFaces, 1u) << name;
        EXPECT_EQ(model.GetScene()->mMeshes[0]->mNumVertices, 3u) << name;
        EXPECT_EQ(log.Count(LOG_ERROR), 0u) << name << log.Text();
    }
}

// Guards against a check that is too strict: a rule that refuses one of the generated models shows
// up here with the model's path and the reason.
TEST(ColladaAccessorCheck, TheGeneratedColladaModelsPass)
{
    int checked = 0;
    // The iterator does not descend into subfolders, and it throws if the folder is missing.
    for (const auto& entry : std::filesystem::directory_iterator(DataDir() + "/meshes"))
    {
        // The comparison is case-sensitive, so a name ending in ".DAE" would be skipped.
        if (entry.path().extension() != ".dae")
            continue;
        std::string problem;
        EXPECT_TRUE(ColladaAccessorCheck::CheckFile(entry.path().string(), problem)) << entry.path() << ": " << problem;
        ++checked;
    }
    // Without this the test would pass on a folder with no COLLADA models, having checked nothing.
    // At least 11 must have been found.
    EXPECT_GT(checked, 10);
}

TEST(ColladaAccessorCheck, AHugeStrideIsRefusedWithTheFileNameAndTheLoaderGoesOn)
{
    // The importer reads the normals at index * 2147483647 past their array's start.
    std::string collada = fixtures::TwoNodeCollada();
    // The <param> after the stride serves to find a suitable accessor, and the first match in the
    // text is the one changed.
    const std::string sound = "stride=\"3\"><param name=\"X\"";
    ASSERT_NE(collada.find(sound), std::string::npos);
    // 10 is the length of stride="3", so the <param> that follows it in the search text stays in
    // the file.
    collada.replace(collada.find(sound), 10, "stride=\"2147483647\"");
    const std::string dir = MakeTempDir("collada_check");
    const std::string path = WriteFixture(dir, "stride.dae", collada);

    LogCapture log;
    Model model;
    EXPECT_FALSE(model.ImportFromFile(path, MOLF_triangulate));
    EXPECT_EQ(model.GetScene(), nullptr);
    // An ASSERT, because Lines()[0] is read next and must exist.
    ASSERT_EQ(log.Count(LOG_ERROR), 1u) << log.Text();
    // rfind with position 0 can match only at the start of the line, so a result of 0 means
    // "begins with". The text stops at the opening quote, which leaves the array's name free.
    EXPECT_EQ(log.Lines()[0].rfind("ERROR:   Model file '" + path + "' is refused before import: an <accessor> of '", 0),
              0u)
        << log.Text();
    // The count before the stride and the array's size after it are left out, so the test does not
    // depend on how many values the fixture holds.
    EXPECT_NE(log.Lines()[0].find(" x 2147483647 values from 0 of an array of "), std::string::npos) << log.Text();

    // The sound file imports afterwards, in the same process, without a line.
    LogCapture quiet;
    // The model that was just refused is used again on purpose: a refusal must leave it able to
    // import.
    EXPECT_TRUE(model.ImportFromFile(WriteFixture(dir, "sound.dae", fixtures::TwoNodeCollada()), MOLF_triangulate));
    EXPECT_TRUE(quiet.Lines().empty()) << quiet.Text();
}

// The tables above call the check directly. Here the same kinds of damage go through
// Model::ImportFromFile, which shows that the check runs ahead of the import and that its reason
// reaches the log.
TEST(ColladaAccessorCheck, DamagedPrimitivesAreRefusedWithTheFileNameAndTheLoaderGoesOn)
{
    // Each asked the importer for far more memory than there is, or stopped the process at one of
    // the importer's assertions.
    const struct
    {
        const char* name;
        std::string content;
        // The beginning of the reason, up to "(line ". The line number itself is left open, since
        // it depends on how the fixture is laid out.
        const char* problem;
    } cases[] = {
        {"offset.dae", Damaged("source=\"#tri-uv\" offset=\"2\"", "source=\"#tri-uv\" offset=\"2147483647\""),
         "an <input> offset 2147483647 in a <triangles> of 3 inputs (line "},
        {"count.dae", Damaged("<triangles count=\"1\">", "<triangles count=\"2147483647\">"),
         "a <p> of 9 indices where a <triangles> of count 2147483647 needs 6442450941 x 3 (line "},
        {"lists.dae", Primitive("<triangles count=\"1\">", "<p>0 0 0 1 0 1 2 0 2</p>", "</triangles>"),
         "a <triangles> of count 1 with 2 <p> elements (line "},
    };
    const std::string dir = MakeTempDir("collada_primitive_refused");
    for (const auto& c : cases)
    {
        const std::string path = WriteFixture(dir, c.name, c.content);
        LogCapture log;
        Model model;
        EXPECT_FALSE(model.ImportFromFile(path, MOLF_triangulate)) << c.name;
        EXPECT_EQ(model.GetScene(), nullptr) << c.name;
        // Counts lines of every level, not just errors, so a warning beside the refusal would fail
        // too. It also has to hold before Lines()[0] is read.
        ASSERT_EQ(log.Lines().size(), 1u) << c.name << log.Text();
        EXPECT_EQ(log.Lines()[0].rfind("ERROR:   Model file '" + path + "' is refused before import: " + c.problem, 0), 0u)
            << log.Text();

        // The sound file imports afterwards with the same loader, without a line.
        LogCapture quiet;
        // The sound file is written again under the same name in each round and imported by the
        // model that refused the damaged one.
        EXPECT_TRUE(model.ImportFromFile(WriteFixture(dir, "sound.dae", fixtures::SkinnedCollada(2, 2, true)),
                                         MOLF_triangulate))
            << c.name;
        EXPECT_TRUE(quiet.Lines().empty()) << c.name << quiet.Text();
    }
}

} // namespace
} // namespace tav
