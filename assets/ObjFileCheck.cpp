/*
 * Scans OBJ text line by line, without parsing any numbers, to refuse oversized files and to list
 * material libraries. EachStatement splits the text and hands each keyword to a callback;
 * CheckContent's callback keeps running counts and stops the scan by answering false, while the
 * one in MaterialLibraries lets it run to the end. Both work on views into the caller's string,
 * and only library names are copied out.
 */
#include "assets/ObjFileCheck.h"

#include "assets/ModelBudget.h"

#include <cctype>
#include <cstdint>
#include <functional>
#include <string_view>

namespace tav
{

namespace
{

// Newline is left out since EachStatement has already cut the lines at it; carriage return is in,
// so files with CRLF line ends read the same.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

/// Calls `statement` with each line's keyword, the rest of the line after the keyword's spaces,
/// and the line's number, until it answers false; answers whether every call answered true.
bool EachStatement(std::string_view text,
                   const std::function<bool(std::string_view, std::string_view, int)>& statement)
{
    int number = 1;
    for (size_t begin = 0; begin < text.size(); ++number)
    {
        size_t end = text.find('\n', begin);
        // A last line without a newline ends at the text's end; begin then passes the size and the
        // loop stops.
        if (end == std::string_view::npos)
            end = text.size();
        size_t p = begin;
        while (p < end && IsSpace(text[p]))
            ++p;
        const size_t keyword = p;
        while (p < end && !IsSpace(text[p]))
            ++p;
        const std::string_view word = text.substr(keyword, p - keyword);
        while (p < end && IsSpace(text[p]))
            ++p;
        // From "mtllib my file.mtl \r" this leaves "my file.mtl": inner spaces stay, trailing ones
        // go.
        size_t last = end;
        while (last > p && IsSpace(text[last - 1]))
            --last;
        if (!word.empty() && !statement(word, text.substr(p, last - p), number))
            return false;
        begin = end + 1;
    }
    return true;
}

// "1/1/1 2/2/2 3/3/3" counts 3: a word starts at each step from space to non-space, however many
// spaces lie between.
uint64_t Words(std::string_view text)
{
    uint64_t words = 0;
    bool inWord = false;
    for (char c : text)
    {
        const bool space = IsSpace(c);
        words += !space && !inWord ? 1 : 0;
        inWord = !space;
    }
    return words;
}

} // namespace

bool ObjFileCheck::CheckContent(const std::string& content, std::string& problem)
{
    problem.clear();
    uint64_t positions = 0;
    uint64_t texCoords = 0;
    uint64_t normals = 0;
    uint64_t corners = 0;
    return EachStatement(content,
                         [&](std::string_view keyword, std::string_view rest, int line)
                         {
                             const char* over = nullptr;
                             // Each counter moves only when its keyword matches, since && stops at
                             // the first false. A count equal to the budget passes; the statement
                             // that goes beyond it ends the scan.
                             if (keyword == "v" && ++positions > ModelBudget::VERTICES)
                                 over = "vertex positions";
                             else if (keyword == "vt" && ++texCoords > ModelBudget::VERTICES)
                                 over = "texture coordinates";
                             else if (keyword == "vn" && ++normals > ModelBudget::VERTICES)
                                 over = "normals";
                             else if ((keyword == "f" || keyword == "l" || keyword == "p") &&
                                      (corners += Words(rest)) > ModelBudget::CORNERS)
                                 over = "face corners";
                             if (over == nullptr)
                                 return true;
                             const uint64_t budget =
                                 std::string_view(over) == "face corners" ? ModelBudget::CORNERS : ModelBudget::VERTICES;
                             problem = ModelBudget::Over(budget, over) + " (line " + std::to_string(line) + ")";
                             return false;
                         });
}

std::vector<ObjFileCheck::Library> ObjFileCheck::MaterialLibraries(const std::string& content)
{
    std::vector<Library> libraries;
    EachStatement(content,
                  [&libraries](std::string_view keyword, std::string_view rest, int line)
                  {
                      if (keyword == "mtllib" && !rest.empty())
                          libraries.push_back({std::string(rest), line});
                      return true;
                  });
    return libraries;
}

} // namespace tav
