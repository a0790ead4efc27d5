#include "assets/ShaderSizeCheck.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <regex>
#include <vector>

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

/// The source with its preprocessor lines (and the lines a backslash continues them on) blanked
/// out; line breaks stay where they were.
std::string WithoutPreprocessorLines(const std::string& source)
{
    std::string text = source;
    bool continued = false;
    for (size_t start = 0; start < text.size();)
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const size_t first = text.find_first_not_of(" \t\r", start);
        if (continued || (first < end && text[first] == '#'))
        {
            size_t last = end;
            while (last > start && text[last - 1] == '\r')
                --last;
            continued = last > start && text[last - 1] == '\\';
            std::fill(text.begin() + static_cast<std::ptrdiff_t>(start),
                      text.begin() + static_cast<std::ptrdiff_t>(end), ' ');
        }
        start = end + 1;
    }
    return text;
}

bool IsWordCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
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

bool ShaderSizeCheck::CheckNesting(const std::string& source, int limit, std::string& problem)
{
    const std::string text = WithoutPreprocessorLines(WithoutComments(source));
    // One entry per level open at this point: true for braces, false for a body without them,
    // which the end of its statement closes.
    std::vector<bool> open;
    long line = 1;
    auto enter = [&](bool braces, long at)
    {
        open.push_back(braces);
        if (static_cast<long>(open.size()) <= limit)
            return true;
        problem = "line " + std::to_string(at) + ": blocks and loops nest " + std::to_string(open.size()) +
                  " deep, more than the " + std::to_string(limit) + " a stage may have";
        return false;
    };
    // A statement ends every body without braces that it completes.
    auto endStatement = [&]
    {
        while (!open.empty() && !open.back())
            open.pop_back();
    };
    auto skipBlanks = [&](size_t at)
    {
        for (; at < text.size() && std::isspace(static_cast<unsigned char>(text[at])); ++at)
            if (text[at] == '\n')
                ++line;
        return at;
    };

    for (size_t i = 0; i < text.size();)
    {
        const char c = text[i];
        if (IsWordCharacter(c))
        {
            size_t end = i;
            while (end < text.size() && IsWordCharacter(text[end]))
                ++end;
            const std::string word = text.substr(i, end - i);
            i = end;
            const bool withHeader = word == "for" || word == "while" || word == "if";
            if (!withHeader && word != "do" && word != "else")
                continue;
            const long keywordLine = line;
            size_t at = skipBlanks(i);
            if (withHeader && at < text.size() && text[at] == '(')
            {
                // The header, with the semicolons of a for.
                int parentheses = 0;
                for (; at < text.size(); ++at)
                {
                    if (text[at] == '\n')
                        ++line;
                    else if (text[at] == '(')
                        ++parentheses;
                    else if (text[at] == ')' && --parentheses == 0)
                        break;
                }
                at = skipBlanks(at + 1);
            }
            const bool braces = at < text.size() && text[at] == '{';
            if (!enter(braces, braces ? line : keywordLine))
                return false;
            i = braces ? at + 1 : at;
            continue;
        }
        if (c == '\n')
        {
            ++line;
        }
        else if (c == '{')
        {
            if (!enter(true, line))
                return false;
        }
        else if (c == '}')
        {
            endStatement();
            if (!open.empty())
                open.pop_back();
            // The block was the statement of the bodies around it.
            endStatement();
        }
        else if (c == ';')
        {
            endStatement();
        }
        ++i;
    }
    return true;
}

} // namespace tav
