// Shared GLSL joined into a stage: where it goes, and the line directives that keep driver
// messages pointing at the file each line comes from.
#include "assets/ShaderComposition.h"
#include "assets/Shader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav
{
namespace
{

const std::vector<ShaderComposition::Chunk> TWO_CHUNKS = {{"shader/a.glsl", 1, "float A() { return 1.0; }\n"},
                                                          {"shader/b.glsl", 3, "float B() { return A(); }"}};

TEST(ShaderCompositionTest, ChunksFollowTheVersionLineAndTheDefinesInTheirOrder)
{
    const std::string stage = "#version 150 core\n// own\nvoid main() {}\n";
    const std::string joined = ShaderComposition::Join(stage, "#define N 2\n", TWO_CHUNKS);
    EXPECT_EQ(joined, "#version 150 core\n"
                      "#define N 2\n"
                      "#line 0 1 // joined: shader/a.glsl\n"
                      "float A() { return 1.0; }\n"
                      "#line 0 3 // joined: shader/b.glsl\n"
                      "float B() { return A(); }\n"
                      "#line 1 0\n"
                      "// own\nvoid main() {}\n");
}

TEST(ShaderCompositionTest, LineDirectivesFollowTheVersionsRuleForTheNextLine)
{
    // Up to GLSL 1.50 the line after "#line n" is n + 1, from 3.30 on it is n; the stage's own
    // text resumes at its line 3 here (a comment before the version line).
    const std::vector<ShaderComposition::Chunk> one = {{"c.glsl", 1, "x\n"}};
    const std::string old = ShaderComposition::Join("// top\n#version 150\nbody\n", "", one);
    EXPECT_NE(old.find("#line 0 1 // joined: c.glsl\nx\n#line 2 0\nbody\n"), std::string::npos) << old;
    const std::string recent = ShaderComposition::Join("// top\n#version 330 core\nbody\n", "", one);
    EXPECT_NE(recent.find("#line 1 1 // joined: c.glsl\nx\n#line 3 0\nbody\n"), std::string::npos) << recent;
}

TEST(ShaderCompositionTest, ChunksFollowTheStagesExtensionLinesAndTheirConditionals)
{
    // An #extension line must come before every declaration: the chunks follow it and the #endif
    // that closes it, and the stage's own lines keep their numbers on both sides of them.
    const std::vector<ShaderComposition::Chunk> one = {{"c.glsl", 1, "in vec4 c;\n"}};
    const std::string stage = "#version 150 core\n// own\n#ifdef LAYER\n#extension GL_X : require\n#endif\n"
                              "#ifdef POSED\nin vec4 p;\n#endif\nvoid main() {}\n";
    EXPECT_EQ(ShaderComposition::Join(stage, "#define N 2\n", one),
              "#version 150 core\n"
              "#define N 2\n"
              "#line 1 0\n"
              "// own\n#ifdef LAYER\n#extension GL_X : require\n#endif\n"
              "#line 0 1 // joined: c.glsl\n"
              "in vec4 c;\n"
              "#line 5 0\n"
              "#ifdef POSED\nin vec4 p;\n#endif\nvoid main() {}\n");
}

TEST(ShaderCompositionTest, StageWithoutDefinesOrChunksStaysAsItIs)
{
    const std::string stage = "#version 150\nvoid main() {}\n";
    EXPECT_EQ(ShaderComposition::Join(stage, "", {}), stage);
    EXPECT_EQ(ShaderComposition::SourceLegend(stage), "");
}

TEST(ShaderCompositionTest, LegendNamesEveryJoinedSourceByItsNumber)
{
    const std::string joined = ShaderComposition::Join("#version 150\nvoid main() {}\n", "", TWO_CHUNKS);
    EXPECT_EQ(ShaderComposition::SourceLegend(joined), "source 1 is shader/a.glsl, source 3 is shader/b.glsl");
}

TEST(ShaderCompositionTest, VariantDefinesGoBeforeTheChunks)
{
    // A light variant inserts its defines after the version line of the joined source: the
    // chunks then read them.
    const std::string joined = ShaderComposition::Join("#version 150\nvoid main() {}\n", "#define M 1\n", TWO_CHUNKS);
    const std::string variant = Shader::InsertDefines(joined, "#define NUM_DIR_LIGHTS 1\n");
    EXPECT_EQ(variant.find("#version 150\n#define NUM_DIR_LIGHTS 1\n#define M 1\n#line 0 1"), 0u) << variant;
}

} // namespace
} // namespace tav
