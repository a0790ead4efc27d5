#include "assets/ImportCheckText.h"

#include "assets/DataFile.h"

#include <algorithm>
#include <limits>

namespace tav
{

bool ImportCheckText::Read(const std::string& path, std::string& content)
{
    // Through the one door for data files: a folder, device or pipe is not read (nor waited on)
    // and the size has its limit. Silent, as before: the importer names a file it cannot read.
    const bool library = path.size() >= 4 && (path.compare(path.size() - 4, 4, ".mtl") == 0 ||
                                              path.compare(path.size() - 4, 4, ".MTL") == 0);
    std::string why;
    return DataFile::Read(path, library ? DataFile::Kind::MaterialLibrary : DataFile::Kind::Model, content, nullptr,
                          why);
}

bool ImportCheckText::ParseCount(std::string_view text, uint64_t& value)
{
    if (text.empty())
        return false;
    uint64_t number = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        if (number <= std::numeric_limits<uint32_t>::max())
            number = number * 10 + static_cast<uint64_t>(c - '0');
    }
    value = number > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint64_t>::max() : number;
    return true;
}

int ImportCheckText::LineAt(std::string_view text, size_t position)
{
    position = std::min(position, text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(position), '\n'));
}

std::string ImportCheckText::Describe(uint64_t value)
{
    return value == std::numeric_limits<uint64_t>::max() ? std::string("out of range") : std::to_string(value);
}

} // namespace tav
