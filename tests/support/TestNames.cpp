/*
 * Makes free text usable as a test name: "a-b c" becomes "a_b_c".
 */
#include "tests/support/TestNames.h"

#include <cctype>

namespace tav
{

std::string TestCaseName(const std::string& text)
{
    std::string name = text;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

} // namespace tav
