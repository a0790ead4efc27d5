#pragma once

#include <string>

namespace tav
{

/// A name GoogleTest accepts for a parameterised case: text with every character that is not a
/// letter or a digit made '_'.
std::string TestCaseName(const std::string& text);

} // namespace tav
