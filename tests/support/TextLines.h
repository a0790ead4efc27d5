#pragma once

#include <string>
#include <vector>

namespace tav
{

/// The text's lines without their newlines (a closing newline ends the last line, it adds none).
std::vector<std::string> Lines(const std::string& text);

} // namespace tav
