#pragma once

#include <string>
#include <vector>

namespace tav
{

/// Joins shared GLSL into a stage's source: after the stage's #version line come defines given
/// when the program is built, then each shared chunk, then the stage's own text. Each chunk is
/// led by a #line directive with a source number of its own, and the stage's text by one that
/// gives back its line numbers, so a driver message "2:31(5): error ..." is line 31 of chunk 2
/// and "0:12(3)" line 12 of the stage file. The directive leading a chunk names its file in a
/// comment, which SourceLegend reads back for the build's failure line. A stage's #extension lines
/// (with the conditionals they stand in) stay before the chunks: they must come before every
/// declaration.
class ShaderComposition
{
public:
    /// One shared source: its file name (as it is to be named in messages), its source number
    /// (1 and up, the same in every program that joins it) and its text.
    struct Chunk
    {
        std::string file;
        int sourceNumber;
        std::string text;
    };

    /// The stage with the defines and chunks after its #version line (at the front without one).
    /// Without defines and chunks the stage comes back as it is.
    static std::string Join(const std::string& stage, const std::string& defines, const std::vector<Chunk>& chunks);

    /// "source 2 is shadowLookup.glsl, ..." for the chunks Join joined into a source; empty for a
    /// source without chunks.
    static std::string SourceLegend(const std::string& source);
};

} // namespace tav
