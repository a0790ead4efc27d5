/*
 * Splits text at newlines, keeping empty lines between them; empty text gives none.
 */
#include "tests/support/TextLines.h"

#include <sstream>

namespace tav
{

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace tav
