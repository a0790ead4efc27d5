/*
 * Guards an importer against material libraries by scanning only up to the first statement, which
 * decides the answer.
 */
#include "assets/MaterialLibraryCheck.h"

#include "assets/ImportCheckText.h"

#include <sstream>

namespace tav
{

bool MaterialLibraryCheck::CheckContent(const std::string& content, std::string& problem)
{
    problem.clear();
    std::istringstream lines(content);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        std::istringstream words(line);
        std::string keyword;
        // Extraction skips leading blanks and a trailing carriage return, so indented keywords
        // count and whitespace-only lines pass.
        if (!(words >> keyword) || keyword[0] == '#')
            continue;
        if (keyword == "newmtl")
            return true;
        problem = "'" + keyword.substr(0, 24) + "' before any 'newmtl' (line " + std::to_string(number) + ")";
        return false;
    }
    return true;
}

bool MaterialLibraryCheck::CheckFile(const std::string& path, std::string& problem)
{
    problem.clear();
    std::string content;
    // A failed read short-circuits to true with `problem` empty.
    return !ImportCheckText::Read(path, content) || CheckContent(content, problem);
}

} // namespace tav
