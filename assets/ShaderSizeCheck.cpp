#include "assets/ShaderSizeCheck.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <regex>

namespace tav
{

namespace
{
/// The source with its comments blanked out; line breaks stay where they were.
std::string WithoutComments(const std::string& source)
{
    std::string text = source;
    for (size_t i = 0; i + 1 < text.size(); ++i)
    {
        if (text[i] == '/' && text[i + 1] == '/')
        {
            for (; i < text.size() && text[i] != '\n'; ++i)
                text[i] = ' ';
        }
        else if (text[i] == '/' && text[i + 1] == '*')
        {
            size_t end = text.find("*/", i + 2);
            end = end == std::string::npos ? text.size() : end + 2;
            for (; i < end; ++i)
                if (text[i] != '\n')
                    text[i] = ' ';
            --i;
        }
    }
    return text;
}

/// The value of a GLSL integer literal (decimal, octal or hexadecimal, with or without u); one
/// too large for any integer type reads as the largest.
unsigned long long IntegerValue(const std::string& literal)
{
    errno = 0;
    const unsigned long long value = std::strtoull(literal.c_str(), nullptr, 0);
    return errno == ERANGE ? ~0ull : value;
}
} // namespace

bool ShaderSizeCheck::Check(const std::string& source, long long limit, std::string& problem)
{
    const std::string text = WithoutComments(source);
    const std::string integer = "(0[xX][0-9a-fA-F]+|[0-9]+)[uU]?";

    std::map<std::string, unsigned long long> constants;
    const std::regex constant("\\bconst\\s+u?int\\s+([A-Za-z_]\\w*)\\s*=\\s*" + integer + "\\s*;");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), constant); it != std::sregex_iterator(); ++it)
        constants[(*it)[1]] = IntegerValue((*it)[2]);
    const std::regex define("#[ \\t]*define[ \\t]+([A-Za-z_]\\w*)[ \\t]+\\(?" + integer + "\\)?[ \\t]*(\\n|$)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), define); it != std::sregex_iterator(); ++it)
        constants[(*it)[1]] = IntegerValue((*it)[2]);

    const std::regex size("\\[\\s*(" + integer + "|[A-Za-z_]\\w*)\\s*\\]");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), size); it != std::sregex_iterator(); ++it)
    {
        const std::string written = (*it)[1];
        unsigned long long value = 0;
        if (written[0] >= '0' && written[0] <= '9')
            value = IntegerValue(written);
        else if (auto found = constants.find(written); found != constants.end())
            value = found->second;
        else
            continue;
        if (value <= static_cast<unsigned long long>(limit))
            continue;
        const long line = 1 + std::count(text.begin(), text.begin() + it->position(), '\n');
        problem = "line " + std::to_string(line) + ": an array of " + std::to_string(value) +
                  " elements, more than the " + std::to_string(limit) + " this context allows";
        return false;
    }
    return true;
}

} // namespace tav
