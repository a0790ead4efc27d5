#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tav
{

class Texture;

/// A bitmap font: a glyph atlas divided into equal cells in character-code order, plus a
/// metrics file with the grid and each glyph's width. Characters are single bytes of an 8-bit
/// code page (Latin-1 with the euro sign at 0x80).
class Font
{
public:
    /// Entries of the glyph lists; a metrics file describes at most this many glyphs.
    static constexpr int GLYPH_COUNT = 224;

    /// Empty without a message for an empty texture or path; empty with the ERROR
    /// "Font initialization failed for '<metrics path>'" when the metrics file cannot be read or describes no usable
    /// grid (no column, or a start character outside the cells). The metrics are read through
    /// DataFile (a folder, device or pipe is named in a WARNING first), and their image size must
    /// be the atlas's, with square cells that tile it in as many rows as columns (an ERROR says
    /// which sizes differ). A line read whose key is not the
    /// one the format gives its place, or that has no value, is read all the same: one WARNING
    /// names the file and the first such line.
    static std::shared_ptr<Font> Create(const std::shared_ptr<Texture>& texture, const std::string& metricsPath);

    explicit Font(const std::shared_ptr<Texture>& texture);

    /// Reads the metrics file (used by Create; false on any fault it refuses, with the WARNING
    /// above for a line the format does not know).
    bool LoadCSV(const std::string& path);
    /// The integer after the first comma of a metrics line, or -1 (with an ERROR for a line
    /// without a comma or with nothing after it).
    static int ParseCSVValue(const std::string& line);

    /// Lower-left corner of the glyph's cell in texture space. Codes the font does not hold
    /// answer the start character's glyph.
    glm::vec2 GetCharTexCoord(char c) const;
    /// Width of the glyph in units of 64 pixels, chosen like GetCharTexCoord.
    float GetCharWidth(char c) const;

    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    const std::string& GetName() const { return m_name; }
    int GetCellCount() const { return m_cellCount; }
    const std::vector<float>& GetGlyphWidths() const { return m_glyphWidths; }
    const std::vector<glm::vec2>& GetGlyphTexCoords() const { return m_glyphTexCoords; }
    int GetColumns() const { return m_columns; }
    int GetImageWidth() const { return m_imageWidth; }
    int GetImageHeight() const { return m_imageHeight; }
    /// Stored divided by 64 (truncated), like the cell height, font height and font width.
    int GetCellWidth() const { return m_cellWidth; }
    int GetCellHeight() const { return m_cellHeight; }
    int GetFontHeight() const { return m_fontHeight; }
    int GetFontWidth() const { return m_fontWidth; }
    /// Cell width over image width, in texture units; used for both cell width and height.
    float GetCellSize() const { return m_cellSize; }
    int GetStartChar() const { return m_startChar; }

private:
    /// Index into the glyph lists for a character.
    int GlyphIndex(char c) const;

    std::shared_ptr<Texture> m_texture;
    std::string m_name;
    int m_cellCount = 0;
    std::vector<float> m_glyphWidths;
    std::vector<glm::vec2> m_glyphTexCoords;
    int m_columns = 0;
    int m_imageWidth = 0;
    int m_imageHeight = 0;
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    int m_fontHeight = 0;
    int m_fontWidth = 0;
    float m_cellSize = 0.0f;
    int m_startChar = 0;
};

} // namespace tav
