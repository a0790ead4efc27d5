#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tav
{

/// What the checks that read a model's text files before the importer does have in common:
/// reading the file and reading its counts and indices.
class ImportCheckText
{
public:
    /// The whole file; false when it cannot be opened (the importer then reports it).
    static bool Read(const std::string& path, std::string& content);

    /// A whole number written in decimal digits only. A value past 32 bits reads as the largest
    /// value, which no size of ours reaches; false for anything that is not digits.
    static bool ParseCount(std::string_view text, uint64_t& value);

    /// The line (from 1) of a position in a text.
    static int LineAt(std::string_view text, size_t position);

    /// "out of range" for a value ParseCount saturated, the number otherwise.
    static std::string Describe(uint64_t value);
};

} // namespace tav
