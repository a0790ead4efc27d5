#include "effects/Text.h"

#include "assets/Font.h"
#include "assets/VertexAttributes.h"
#include "engine/Log.h"

namespace tav
{

namespace
{
// Every glyph quad is this much wider than the font's metric for it.
constexpr float GLYPH_WIDTH_EXTRA = 0.1f;

const char* const TRIM_CHARACTERS = " \n\r\t";

struct Utf8Mapping
{
    unsigned char lead;
    unsigned char second;
    unsigned char third; // 0 for a two-byte sequence
    unsigned char code;
};

// The UTF-8 sequences the font has glyphs for, and their codes in the 8-bit code page.
const Utf8Mapping UTF8_MAPPINGS[] = {
    {0xC3, 0x84, 0, 0xC4},    // Ä
    {0xC3, 0xA4, 0, 0xE4},    // ä
    {0xC3, 0x96, 0, 0xD6},    // Ö
    {0xC3, 0xB6, 0, 0xF6},    // ö
    {0xC3, 0x9C, 0, 0xDC},    // Ü
    {0xC3, 0xBC, 0, 0xFC},    // ü
    {0xC3, 0x9F, 0, 0xDF},    // ß
    {0xE2, 0x82, 0xAC, 0x80}, // euro sign
};
} // namespace

Text::Text(const std::string& text, const std::shared_ptr<Font>& font) : m_text(text), m_font(font) {}

Text::~Text()
{
    DeleteGeometry();
}

void Text::DeleteGeometry()
{
    for (GLuint* buffer : {&m_indexBuffer, &m_texCoordBuffer, &m_positionBuffer})
    {
        if (*buffer != 0)
            glDeleteBuffers(1, buffer);
        *buffer = 0;
    }
    if (m_vertexArray != 0)
        glDeleteVertexArrays(1, &m_vertexArray);
    m_vertexArray = 0;
}

void Text::Trim(std::string& text)
{
    size_t first = text.find_first_not_of(TRIM_CHARACTERS);
    if (first == std::string::npos)
    {
        text.clear();
        return;
    }
    size_t last = text.find_last_not_of(TRIM_CHARACTERS);
    text = text.substr(first, last - first + 1);
}

void Text::ConvertUtf8(std::string& text)
{
    for (size_t i = 0; i < text.size(); ++i)
    {
        for (const Utf8Mapping& m : UTF8_MAPPINGS)
        {
            size_t length = m.third != 0 ? 3 : 2;
            if (i + length > text.size())
                continue;
            if (static_cast<unsigned char>(text[i]) != m.lead || static_cast<unsigned char>(text[i + 1]) != m.second)
                continue;
            if (length == 3 && static_cast<unsigned char>(text[i + 2]) != m.third)
                continue;
            text[i] = static_cast<char>(m.code);
            text.erase(i + 1, length - 1);
            break;
        }
    }
}

void Text::ConvertUtf8()
{
    ConvertUtf8(m_text);
}

void Text::LayoutGeometry()
{
    GlyphSource glyphs;
    if (m_font)
    {
        const Font* font = m_font.get();
        glyphs.width = [font](char c) { return font->GetCharWidth(c); };
        glyphs.texCoord = [font](char c) { return font->GetCharTexCoord(c); };
        glyphs.cellSize = font->GetCellSize();
    }
    LayoutGeometry(glyphs);
}

void Text::LayoutGeometry(const GlyphSource& glyphs)
{
    Trim(m_text);
    ConvertUtf8();
    // Without metrics (a text made without a font) nothing is laid out and nothing is drawn.
    if (!glyphs.width || !glyphs.texCoord)
        m_text.clear();
    // 16-bit indices address 6 vertices for at most MAX_CHARACTERS characters; the rest would
    // wrap around and draw garbage, so it is cut off.
    if (m_text.size() > MAX_CHARACTERS)
    {
        LogWarning("Text of %u characters cut to %u", static_cast<unsigned>(m_text.size()),
                   static_cast<unsigned>(MAX_CHARACTERS));
        m_text.resize(MAX_CHARACTERS);
    }

    const size_t n = m_text.size();
    m_glyphTexCoords.assign(n, glm::vec2(0.0f));
    m_glyphWidths.assign(n, 0.0f);
    m_advances.assign(n, 0.0f);
    m_lineStarts.assign(1, 0u);
    m_lineWidths.clear();
    m_layoutPoints.assign(n, glm::vec2(0.0f));
    m_indices.clear();
    m_positions.clear();
    m_texCoords.clear();
    m_indices.reserve(6 * n);
    m_positions.reserve(6 * n);
    m_texCoords.reserve(6 * n);

    float advance = 0.0f;
    for (size_t i = 0; i < n; ++i)
    {
        char c = m_text[i];
        m_glyphTexCoords[i] = glyphs.texCoord(c);
        m_glyphWidths[i] = glyphs.width(c) + GLYPH_WIDTH_EXTRA;
        // The letter spacing comes before every character, the first one too.
        advance += m_glyphWidths[i] + m_letterSpacing;
        m_advances[i] = advance;

        // Every line width stays 0 (one entry per character, one more per line feed and one at
        // the end): horizontal centring therefore moves no line. Deliberate: the scenes place
        // their centred texts for exactly this.
        m_lineWidths.push_back(0.0f);
        if (c == '\n')
        {
            m_lineStarts.push_back(static_cast<unsigned>(i + 1));
            m_lineWidths.push_back(0.0f);
        }
    }
    m_lineWidths.push_back(0.0f);

    const size_t lineCount = m_lineStarts.size();
    size_t line = 0;
    float lineOrigin = 0.0f;
    for (size_t i = 0; i < n; ++i)
    {
        if (line + 1 < lineCount && i == m_lineStarts[line + 1])
        {
            ++line;
            // A line feed belongs to the line it ends; the next line starts after its advance.
            lineOrigin = m_advances[i - 1];
        }
        float x = m_advances[i] - lineOrigin;
        float y = static_cast<float>(line) * m_lineHeight;
        if (m_centerVertically)
            y -= static_cast<float>(lineCount) * m_lineHeight * 0.5f;
        if (m_centerHorizontally)
            x -= m_lineWidths[line] * 0.5f;
        m_layoutPoints[i] = glm::vec2(x, y);

        float left = x - m_glyphWidths[i];
        float right = x;
        float top = -y;
        float bottom = -y - 1.0f; // a quad is one unit high whatever the line height
        glm::vec2 uv = m_glyphTexCoords[i];
        glm::vec2 uv2 = uv + glm::vec2(glyphs.cellSize * m_glyphWidths[i], glyphs.cellSize);

        const glm::vec3 corners[6] = {{left, bottom, 0.0f}, {right, bottom, 0.0f}, {right, top, 0.0f},
                                      {left, bottom, 0.0f}, {right, top, 0.0f},    {left, top, 0.0f}};
        const glm::vec2 coords[6] = {{uv.x, uv.y}, {uv2.x, uv.y},  {uv2.x, uv2.y},
                                     {uv.x, uv.y}, {uv2.x, uv2.y}, {uv.x, uv2.y}};
        for (int k = 0; k < 6; ++k)
        {
            m_indices.push_back(static_cast<uint16_t>(6 * i + k));
            m_positions.push_back(corners[k]);
            m_texCoords.push_back(coords[k]);
        }
    }
}

void Text::UploadGeometry()
{
    // A second upload replaces the first: its names would otherwise be lost without being deleted.
    DeleteGeometry();
    glGenVertexArrays(1, &m_vertexArray);
    glBindVertexArray(m_vertexArray);

    glGenBuffers(1, &m_positionBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_positionBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_positions.size() * sizeof(glm::vec3)),
                 m_positions.empty() ? nullptr : m_positions.data(), GL_STATIC_DRAW);
    glVertexAttribPointer(VertexAttrib_Position, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(VertexAttrib_Position);

    glGenBuffers(1, &m_texCoordBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m_texCoordBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_texCoords.size() * sizeof(glm::vec2)),
                 m_texCoords.empty() ? nullptr : m_texCoords.data(), GL_STATIC_DRAW);
    glVertexAttribPointer(VertexAttrib_TexCoord, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(VertexAttrib_TexCoord);

    glGenBuffers(1, &m_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_indices.size() * sizeof(uint16_t)),
                 m_indices.empty() ? nullptr : m_indices.data(), GL_STATIC_DRAW);

    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void Text::BuildGeometry()
{
    if (m_built)
        return;
    LayoutGeometry();
    UploadGeometry();
    m_built = true;
}

} // namespace tav
