#include "assets/Font.h"

#include "assets/DataFile.h"
#include "assets/Texture.h"
#include "engine/Log.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <sstream>

namespace tav
{

namespace
{
/// One line without its line break. After the end of the file the line is empty, which the
/// value parser then reports as a line without a comma.
std::string ReadLine(std::istream& in)
{
    std::string line;
    std::getline(in, line);
    // Metrics files written on Windows end their lines with "\r\n".
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// The text after the first comma is a whole number, with blanks around it at most: a value
/// garbled to "NaN", "3~" or "1x4" is no number, though atoi would read something from it.
bool ValueIsNumber(const std::string& line)
{
    size_t p = line.find(',');
    if (p == std::string::npos)
        return false;
    ++p;
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t'))
        ++p;
    if (p < line.size() && (line[p] == '-' || line[p] == '+'))
        ++p;
    const size_t digits = p;
    while (p < line.size() && IsDigit(line[p]))
        ++p;
    if (p == digits)
        return false;
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t'))
        ++p;
    return p == line.size();
}

/// A width line's key ("Char 65 Base Width") names the code the line stands for, as a word of
/// digits of its own.
bool KeyNamesCode(const std::string& line, int code)
{
    const std::string key = line.substr(0, line.find(','));
    const std::string wanted = std::to_string(code);
    size_t p = 0;
    while (p < key.size())
    {
        while (p < key.size() && key[p] == ' ')
            ++p;
        const size_t start = p;
        while (p < key.size() && key[p] != ' ')
            ++p;
        if (key.compare(start, p - start, wanted) == 0)
            return true;
    }
    return false;
}

/// The key that the format gives line `number` (from 1) of a metrics file: eight header lines,
/// then one line per character code from 0.
std::string FormatKey(int number)
{
    static const char* const headerKeys[] = {"Image Width", "Image Height", "Cell Width",  "Cell Height",
                                             "Start Char",  "Font Name",    "Font Height", "Font Width"};
    if (number <= 8)
        return headerKeys[number - 1];
    return "Char " + std::to_string(number - 9) + " Base Width";
}

/// The first line of a metrics file that the format does not know: a key other than the one its
/// place gives it, or no value. The loader reads every line by its place, so such a line is read
/// all the same; one WARNING per file names the first.
class UnknownLine
{
public:
    /// Looks at line `number` (from 1), unless an earlier one was found already.
    void Look(const std::string& line, int number)
    {
        if (m_number != 0)
            return;
        const size_t comma = line.find(',');
        const std::string key = line.substr(0, comma);
        const std::string wanted = FormatKey(number);
        // The format's own files give the font width's key with a note.
        const bool known = key == wanted || (number == 8 && key == wanted + " (0 is default)");
        if (comma == std::string::npos || comma + 1 >= line.size())
            m_fault = "has no value";
        else if (!known)
            m_fault = "has a key other than '" + wanted + "'";
        else
            return;
        m_number = number;
        m_line = line;
    }

    void Report(const std::string& path) const
    {
        if (m_number != 0)
            LogWarning("Font metrics file '%s' line %d [%s] %s; the font is made from the lines as they stand",
                       path.c_str(), m_number, m_line.c_str(), m_fault.c_str());
    }

private:
    int m_number = 0;
    std::string m_line;
    std::string m_fault;
};

/// The value of a metrics line, or -1 (logged) when it has none or it is not a number.
int ParseMetric(const std::string& line)
{
    const int value = Font::ParseCSVValue(line);
    if (value == -1)
        return -1;
    if (!ValueIsNumber(line))
    {
        LogError("Font - Value is not a number in string [%s]", line.c_str());
        return -1;
    }
    return value;
}
/// The value of a width line, as a whole number of any size (so that no value is taken for the
/// -1 of a failure); empty (logged) when it has none or it is not a number.
std::optional<long long> ParseWidth(const std::string& line)
{
    const size_t comma = line.find(',');
    if (comma == std::string::npos || comma + 1 >= line.size())
    {
        Font::ParseCSVValue(line); // logs the line without a value
        return std::nullopt;
    }
    if (!ValueIsNumber(line))
    {
        LogError("Font - Value is not a number in string [%s]", line.c_str());
        return std::nullopt;
    }
    // Past the range the value is clamped to it, which is outside every cell all the same.
    return std::strtoll(line.c_str() + comma + 1, nullptr, 10);
}
} // namespace

std::shared_ptr<Font> Font::Create(const std::shared_ptr<Texture>& texture, const std::string& metricsPath)
{
    if (!texture || metricsPath.empty())
        return {};
    std::shared_ptr<Font> font = std::make_shared<Font>(texture);
    if (!font->LoadCSV(metricsPath))
    {
        LogError("Font initialization failed for '%s'", metricsPath.c_str());
        return {};
    }
    return font;
}

Font::Font(const std::shared_ptr<Texture>& texture)
    : m_texture(texture), m_glyphWidths(GLYPH_COUNT, 0.0f), m_glyphTexCoords(GLYPH_COUNT, glm::vec2(0.0f))
{
}

int Font::ParseCSVValue(const std::string& line)
{
    std::string::size_type comma = line.find(',');
    if (comma == std::string::npos)
    {
        LogError("Font - Cannot find Index for CSV Column in string [%s]", line.c_str());
        return -1;
    }
    if (comma + 1 >= line.size())
    {
        LogError("Font - Index out of Range in string [%s]", line.c_str());
        return -1;
    }
    return std::atoi(line.c_str() + comma + 1);
}

bool Font::LoadCSV(const std::string& path)
{
    // Through the door for data files: a folder, device or pipe is named, not read or waited on.
    std::string text;
    std::string why;
    if (!DataFile::Read(path, DataFile::Kind::FontMetrics, text, nullptr, why))
    {
        if (!DataFile::IsMissing(why))
            DataFile::ReportRefusal(path, DataFile::Kind::FontMetrics, why);
        return false;
    }
    std::istringstream file(text);

    UnknownLine unknown;
    int number = 0;
    int* const header[] = {&m_imageWidth, &m_imageHeight, &m_cellWidth,  &m_cellHeight,
                           &m_startChar,  nullptr,        &m_fontHeight, &m_fontWidth};
    for (int* field : header)
    {
        std::string line = ReadLine(file);
        ++number;
        // The sixth line carries nothing the font uses.
        if (field != nullptr)
        {
            int value = ParseMetric(line);
            if (value == -1)
                return false;
            *field = value;
        }
        unknown.Look(line, number);
    }

    // Without a cell width there is no grid to lay glyphs on; a grid without a column or a row
    // holds no glyph at all.
    if (m_cellWidth <= 0 || m_cellHeight < 0 || m_imageWidth <= 0 || m_imageHeight < 0)
        return false;
    // The glyphs are looked up in the atlas by these sizes: metrics of another image would read
    // every glyph from the wrong cell, and an atlas of another size samples beside its glyphs.
    if (m_texture && (static_cast<uint32_t>(m_imageWidth) != m_texture->GetWidth() ||
                      static_cast<uint32_t>(m_imageHeight) != m_texture->GetHeight()))
    {
        LogError("Font - Image Width %d and Image Height %d of '%s' are not the %ux%u pixels of its atlas",
                 m_imageWidth, m_imageHeight, path.c_str(), m_texture->GetWidth(), m_texture->GetHeight());
        return false;
    }
    m_columns = m_imageWidth / m_cellWidth;
    if (m_columns == 0)
        return false;
    // Rows times columns of two huge sides do not fit an int; so many cells are no font either.
    if (m_cellHeight != 0)
        m_cellCount = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(m_imageHeight / m_cellHeight) * m_columns,
                                                         std::numeric_limits<int>::max()));
    m_cellSize = static_cast<float>(m_cellWidth) / static_cast<float>(m_imageWidth);

    // The start character counts the ignored lines before the widths and the cells before the
    // first glyph: outside the grid it would skip past the file or count glyphs that no cell holds.
    if (m_startChar < 0 || m_startChar >= m_cellCount)
        return false;
    const int glyphs = m_cellCount - m_startChar;
    if (glyphs > GLYPH_COUNT)
        return false;
    // The cells are square and tile the image, with as many rows as columns (the lookup counts
    // the rows by the columns).
    if (m_cellHeight != m_cellWidth || m_imageWidth % m_cellWidth != 0 || m_imageHeight != m_imageWidth)
    {
        LogError("Font - Cells of %dx%d pixels do not tile the %dx%d image of '%s' in a square grid", m_cellWidth,
                 m_cellHeight, m_imageWidth, m_imageHeight, path.c_str());
        return false;
    }

    for (int i = 0; i < m_startChar; ++i)
        unknown.Look(ReadLine(file), ++number);
    for (int i = 0; i < glyphs; ++i)
    {
        const std::string line = ReadLine(file);
        ++number;
        std::optional<long long> width = ParseWidth(line);
        if (!width)
            return false;
        // A garbled key means the lines are not what they claim; the widths would go to other glyphs.
        if (!KeyNamesCode(line, m_startChar + i))
        {
            LogError("Font - Key does not name character %d in string [%s]", m_startChar + i, line.c_str());
            return false;
        }
        // A glyph is drawn within its cell; a width past it, or below 0, throws the text after it
        // off. 0 is the width of a code with nothing to print.
        if (*width < 0 || *width > m_cellWidth)
        {
            LogError("Font - Width of character %d is not within 0 to the cell width %d in string [%s]",
                     m_startChar + i, m_cellWidth, line.c_str());
            return false;
        }
        unknown.Look(line, number);
        m_glyphWidths[i] = static_cast<float>(*width) * (1.0f / 64.0f);
        // Glyph 0 is the top-left cell; GL's v runs upwards, so rows count down from the top.
        // The atlas is taken to have as many rows as columns.
        float u = static_cast<float>(i % m_columns) * m_cellSize;
        int row = static_cast<int>(static_cast<float>(i) / static_cast<float>(m_columns));
        float v = static_cast<float>(m_columns - row - 1) * m_cellSize;
        m_glyphTexCoords[i] = glm::vec2(u, v);
    }

    m_cellHeight = static_cast<int>(static_cast<float>(m_cellHeight) * (1.0f / 64.0f));
    m_cellWidth = static_cast<int>(static_cast<float>(m_cellWidth) * (1.0f / 64.0f));
    m_fontHeight = static_cast<int>(static_cast<float>(m_fontHeight) * (1.0f / 64.0f));
    m_fontWidth = static_cast<int>(static_cast<float>(m_fontWidth) * (1.0f / 64.0f));
    unknown.Report(path);
    return true;
}

int Font::GlyphIndex(char c) const
{
    const int code = static_cast<signed char>(c);
    const unsigned char byte = static_cast<unsigned char>(c);
    int index = 0;
    if (code >= m_startChar && code < m_cellCount)
    {
        index = code - m_startChar;
    }
    else
    {
        switch (byte)
        {
        case 0x80: // euro sign
        case 0xC4: // A umlaut
        case 0xD6: // O umlaut
        case 0xDC: // U umlaut
        case 0xDF: // sharp s
        case 0xE4: // a umlaut
        case 0xF6: // o umlaut
        case 0xFC: // u umlaut
            index = static_cast<int>(byte) - m_startChar;
            break;
        default: break;
        }
    }
    // A start character far from 32 would put the special codes outside the lists.
    if (index < 0 || index >= GLYPH_COUNT)
        index = 0;
    return index;
}

glm::vec2 Font::GetCharTexCoord(char c) const
{
    return m_glyphTexCoords[static_cast<size_t>(GlyphIndex(c))];
}

float Font::GetCharWidth(char c) const
{
    return m_glyphWidths[static_cast<size_t>(GlyphIndex(c))];
}

} // namespace tav
