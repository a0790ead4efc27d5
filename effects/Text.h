#pragma once

#include "scene/GameObject.h"

#include <GL/glew.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tav
{

class Font;

/// A string in a bitmap font, shown as one textured quad per character in the object's local
/// x/y plane. The geometry is laid out and uploaded once, on the first draw, and never changes.
class Text : public GameObject
{
public:
    /// 6 vertices per character and 16-bit indices: the most characters one Text holds.
    static constexpr size_t MAX_CHARACTERS = 10922;

    /// What the layout asks of a font; a Font answers it, tests may give their own.
    struct GlyphSource
    {
        std::function<float(char)> width;        ///< glyph width in cell units
        std::function<glm::vec2(char)> texCoord; ///< lower-left corner of the glyph's cell
        float cellSize = 0.0f;                   ///< cell size in texture units
    };

    /// Copies the string and shares the font; no GL work.
    Text(const std::string& text, const std::shared_ptr<Font>& font);
    ~Text() override;
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;

    GameObjectType GetType() const override { return GameObjectType_Text; }

    void CenterVertically() { m_centerVertically = true; }
    void CenterHorizontally() { m_centerHorizontally = true; }

    /// Lays the text out with its font and uploads the geometry; sets built. Called once.
    void BuildGeometry();
    /// The CPU half of BuildGeometry: trim, convert and lay out into the vertex lists.
    void LayoutGeometry();
    /// The layout with the given glyph metrics instead of the font's.
    void LayoutGeometry(const GlyphSource& glyphs);
    /// Creates the vertex array and buffers from the laid-out lists, deleting those of an earlier
    /// upload first.
    void UploadGeometry();
    /// Converts the text in place from UTF-8 to the 8-bit code page (umlauts, sharp s, euro).
    void ConvertUtf8();
    /// The same conversion on any string.
    static void ConvertUtf8(std::string& text);
    /// Removes spaces, line feeds, carriage returns and tabs from both ends.
    static void Trim(std::string& text);

    bool IsBuilt() const { return m_built; }
    const std::string& GetText() const { return m_text; }
    const std::shared_ptr<Font>& GetFont() const { return m_font; }
    GLuint GetVertexArray() const { return m_vertexArray; }
    GLsizei GetIndexCount() const { return static_cast<GLsizei>(m_indices.size()); }
    const std::vector<uint16_t>& GetIndices() const { return m_indices; }
    const std::vector<glm::vec3>& GetPositions() const { return m_positions; }
    const std::vector<glm::vec2>& GetTexCoords() const { return m_texCoords; }
    const std::vector<float>& GetAdvances() const { return m_advances; }
    const std::vector<unsigned>& GetLineStarts() const { return m_lineStarts; }
    const glm::vec4& GetColor() const { return m_color; }
    void SetColor(const glm::vec4& color) { m_color = color; }

private:
    /// Deletes the vertex array and buffers that exist and sets their names back to 0.
    void DeleteGeometry();

    GLuint m_vertexArray = 0;
    GLuint m_positionBuffer = 0;
    GLuint m_texCoordBuffer = 0;
    GLuint m_indexBuffer = 0;
    std::string m_text;
    std::shared_ptr<Font> m_font;
    std::vector<glm::vec2> m_layoutPoints;
    std::vector<float> m_glyphWidths;
    std::vector<glm::vec2> m_glyphTexCoords;
    glm::vec4 m_color{1.0f, 1.0f, 1.0f, 1.0f};
    float m_lineHeight = 1.0f;
    float m_letterSpacing = 0.0f;
    bool m_centerHorizontally = false;
    bool m_centerVertically = false;
    bool m_built = false;
    std::vector<float> m_advances;
    std::vector<float> m_lineWidths;
    std::vector<unsigned> m_lineStarts;
    std::vector<uint16_t> m_indices;
    std::vector<glm::vec3> m_positions;
    std::vector<glm::vec2> m_texCoords;
};

} // namespace tav
