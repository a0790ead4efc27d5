#include "assets/ShaderComposition.h"

#include <cstdlib>

namespace tav
{

namespace
{
const char* const CHUNK_MARK = " // joined: ";

/// The number to write in a #line directive so that the next line is `line`: up to GLSL 1.50
/// the line after "#line n" is n + 1, from 3.30 on it is n.
int LineDirectiveNumber(const std::string& stage, size_t versionAt, int line)
{
    const int version = std::atoi(stage.c_str() + versionAt + 8);
    return version >= 330 ? line : line - 1;
}

/// Whether the line at `at` is the directive `name` (after any indentation).
bool IsDirective(const std::string& stage, size_t at, const char* name)
{
    const size_t first = stage.find_first_not_of(" \t", at);
    return first != std::string::npos && stage.compare(first, std::char_traits<char>::length(name), name) == 0;
}

/// Where the stage's #extension lines end, from `from` on: past the last of them and the #endif
/// lines that close the conditionals it stands in; npos for a stage without one.
size_t ExtensionsEnd(const std::string& stage, size_t from)
{
    size_t last = std::string::npos;
    for (size_t at = from; at < stage.size();)
    {
        if (IsDirective(stage, at, "#extension"))
            last = at;
        const size_t lineEnd = stage.find('\n', at);
        at = lineEnd == std::string::npos ? stage.size() : lineEnd + 1;
    }
    if (last == std::string::npos)
        return last;
    int open = 0;
    size_t at = from;
    for (; at < stage.size();)
    {
        const bool closes = IsDirective(stage, at, "#endif");
        if (at > last && (open == 0 || !closes))
            break;
        open += IsDirective(stage, at, "#if") ? 1 : closes ? -1 : 0;
        const size_t lineEnd = stage.find('\n', at);
        at = lineEnd == std::string::npos ? stage.size() : lineEnd + 1;
    }
    return at;
}

int LinesBefore(const std::string& stage, size_t end)
{
    int lines = 1;
    for (size_t i = 0; i < end; ++i)
        lines += stage[i] == '\n' ? 1 : 0;
    return lines;
}
} // namespace

std::string ShaderComposition::Join(const std::string& stage, const std::string& defines,
                                    const std::vector<Chunk>& chunks)
{
    if (defines.empty() && chunks.empty())
        return stage;
    const size_t versionAt = stage.find("#version");
    size_t headEnd = 0;
    int nextLine = 1;
    if (versionAt != std::string::npos)
    {
        const size_t lineEnd = stage.find('\n', versionAt);
        headEnd = lineEnd == std::string::npos ? stage.size() : lineEnd + 1;
        nextLine = LinesBefore(stage, headEnd);
    }
    std::string joined = stage.substr(0, headEnd);
    if (headEnd != 0 && joined.back() != '\n')
        joined += '\n';
    joined += defines;
    if (!defines.empty() && defines.back() != '\n')
        joined += '\n';
    // #extension lines must come before every declaration: the chunks follow them (and the
    // conditionals they stand in), with the stage's own lines before them numbered as they are.
    const size_t extensionsEnd = ExtensionsEnd(stage, headEnd);
    if (extensionsEnd != std::string::npos)
    {
        if (!defines.empty())
            joined += "#line " + std::to_string(LineDirectiveNumber(stage, versionAt, nextLine)) + " 0\n";
        joined += stage.substr(headEnd, extensionsEnd - headEnd);
        if (!joined.empty() && joined.back() != '\n')
            joined += '\n';
        headEnd = extensionsEnd;
        nextLine = LinesBefore(stage, headEnd);
    }
    for (const Chunk& chunk : chunks)
    {
        joined += "#line " + std::to_string(LineDirectiveNumber(stage, versionAt, 1)) + " " +
                  std::to_string(chunk.sourceNumber) + CHUNK_MARK + chunk.file + "\n";
        joined += chunk.text;
        if (!chunk.text.empty() && chunk.text.back() != '\n')
            joined += '\n';
    }
    joined += "#line " + std::to_string(LineDirectiveNumber(stage, versionAt, nextLine)) + " 0\n";
    joined += stage.substr(headEnd);
    return joined;
}

std::string ShaderComposition::SourceLegend(const std::string& source)
{
    std::string legend;
    for (size_t at = source.find("#line "); at != std::string::npos; at = source.find("#line ", at + 1))
    {
        const size_t lineEnd = source.find('\n', at);
        const std::string line = source.substr(at, lineEnd == std::string::npos ? std::string::npos : lineEnd - at);
        const size_t mark = line.find(CHUNK_MARK);
        if (mark == std::string::npos)
            continue;
        // "#line <line> <source>" before the mark.
        const size_t space = line.rfind(' ', mark - 1);
        if (space == std::string::npos)
            continue;
        if (!legend.empty())
            legend += ", ";
        legend += "source " + line.substr(space + 1, mark - space - 1) + " is " +
                  line.substr(mark + std::char_traits<char>::length(CHUNK_MARK));
    }
    return legend;
}

} // namespace tav
