#include "assets/DirectXIndexCheck.h"

#include "assets/ImportCheckText.h"
#include "assets/ModelBudget.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace tav
{

namespace
{

/// One token of a DirectX text file, split as the importer splits it: at white space and at the
/// delimiters ',', ';', '{' and '}' (each a token of its own); comments ("//" or "#" where a token
/// would begin) run to the end of the line. A quoted text is one token.
struct Token
{
    std::string_view text;
    int line = 1;

    bool Is(char c) const { return text.size() == 1 && text[0] == c; }
    bool IsSeparator() const { return Is(',') || Is(';'); }
};

bool IsDelimiter(char c)
{
    return c == ',' || c == ';' || c == '{' || c == '}';
}

bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool Tokenise(std::string_view text, std::vector<Token>& tokens, std::string& problem)
{
    int line = 1;
    size_t p = 0;
    while (p < text.size())
    {
        const char c = text[p];
        if (c == '\n')
            ++line;
        if (IsSpace(c))
        {
            ++p;
            continue;
        }
        if (c == '#' || (c == '/' && p + 1 < text.size() && text[p + 1] == '/'))
        {
            while (p < text.size() && text[p] != '\n')
                ++p;
            continue;
        }
        if (IsDelimiter(c))
        {
            tokens.push_back({text.substr(p, 1), line});
            ++p;
            continue;
        }
        if (c == '"')
        {
            const size_t end = text.find('"', p + 1);
            if (end == std::string_view::npos)
            {
                problem = "a quoted text that does not end (line " + std::to_string(line) + ")";
                return false;
            }
            const std::string_view quoted = text.substr(p, end + 1 - p);
            // The importer reads a name's braces as part of it where it expects a name, and as
            // braces elsewhere: such a file has no single reading to check.
            if (quoted.find_first_of("{}") != std::string_view::npos)
            {
                problem = "a quoted text holding a brace (line " + std::to_string(line) + ")";
                return false;
            }
            tokens.push_back({quoted, line});
            for (char q : quoted)
                line += q == '\n' ? 1 : 0;
            p = end + 1;
            continue;
        }
        const size_t begin = p;
        while (p < text.size() && !IsSpace(text[p]) && !IsDelimiter(text[p]))
            ++p;
        tokens.push_back({text.substr(begin, p - begin), line});
    }
    return true;
}

/// An index as the importer reads it: digits with an optional minus (which it wraps to a huge
/// unsigned value). Anything past 32 bits or below zero answers the largest value, which no
/// vertex count reaches.
bool ParseIndex(std::string_view text, uint64_t& value)
{
    const bool negative = !text.empty() && text[0] == '-';
    if (negative)
        text.remove_prefix(1);
    if (!ImportCheckText::ParseCount(text, value))
        return false;
    if (negative && value != 0)
        value = std::numeric_limits<uint64_t>::max();
    return true;
}

/// A floating-point value: sign, digits, point, exponent, or one of the spellings of
/// "not a number" that some exporters write.
bool IsNumber(std::string_view text)
{
    if (text == "1.#IND00" || text == "-1.#IND00" || text == "1.#QNAN0")
        return true;
    size_t p = 0;
    if (p < text.size() && (text[p] == '-' || text[p] == '+'))
        ++p;
    bool digits = false;
    while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])))
        ++p, digits = true;
    if (p < text.size() && text[p] == '.')
        ++p;
    while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])))
        ++p, digits = true;
    if (!digits)
        return false;
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E'))
    {
        ++p;
        if (p < text.size() && (text[p] == '-' || text[p] == '+'))
            ++p;
        bool exponent = false;
        while (p < text.size() && std::isdigit(static_cast<unsigned char>(text[p])))
            ++p, exponent = true;
        if (!exponent)
            return false;
    }
    return p == text.size();
}

/// Walks the tokens. Every "Mesh" outside a template is read as the importer reads a mesh (its
/// vertex count, vertices and faces, each value followed by its separator); each "SkinWeights"
/// and "MeshNormals" inside a mesh's braces is read and checked against that mesh.
class Walker
{
public:
    Walker(const std::vector<Token>& tokens, std::string& problem) : m_tokens(tokens), m_problem(problem) {}

    bool Run()
    {
        while (m_next < m_tokens.size())
        {
            const Token& token = m_tokens[m_next];
            if (token.Is('{'))
            {
                // The importer reads each block inside the one before it by recursion.
                if (++m_depth > static_cast<int>(ModelBudget::NESTING))
                    return Fail("blocks nested " + ModelBudget::Over(ModelBudget::NESTING, "deep"));
                ++m_next;
            }
            else if (token.Is('}'))
            {
                // The importer passes over a stray closing brace at the top.
                if (m_depth > 0)
                    --m_depth;
                while (!m_meshes.empty() && m_meshes.back().depth > m_depth)
                    m_meshes.pop_back();
                ++m_next;
            }
            else if (token.text == "template" && m_depth == 0)
            {
                // A template ends at its first closing brace and declares no data.
                while (m_next < m_tokens.size() && !m_tokens[m_next].Is('}'))
                    ++m_next;
                ++m_next;
            }
            else if (token.text == "Mesh")
            {
                if (!ReadMesh())
                    return false;
            }
            else if (token.text == "SkinWeights" && !m_meshes.empty())
            {
                if (!ReadSkinWeights())
                    return false;
            }
            else if (token.text == "MeshNormals" && !m_meshes.empty())
            {
                if (!ReadNormals())
                    return false;
            }
            else if (token.text == "MeshMaterialList" && !m_meshes.empty())
            {
                if (!ReadMaterialList())
                    return false;
            }
            else
            {
                ++m_next;
            }
        }
        return true;
    }

private:
    struct Mesh
    {
        int depth;          ///< brace depth inside the mesh
        uint64_t vertices;  ///< vertex count
        std::vector<uint32_t> faceSizes; ///< index count of each position face
    };

    bool Fail(const std::string& what)
    {
        const int line = m_next < m_tokens.size() ? m_tokens[m_next].line : (m_tokens.empty() ? 1 : m_tokens.back().line);
        m_problem = what + " (line " + std::to_string(line) + ")";
        return false;
    }

    bool AtEnd() const { return m_next >= m_tokens.size(); }

    /// "{" or a name and "{".
    bool ReadHead()
    {
        if (!AtEnd() && !m_tokens[m_next].Is('{'))
            ++m_next;
        if (AtEnd() || !m_tokens[m_next].Is('{'))
            return false;
        ++m_next;
        ++m_depth;
        return true;
    }

    bool ReadSeparator()
    {
        if (AtEnd() || !m_tokens[m_next].IsSeparator())
            return false;
        ++m_next;
        return true;
    }

    void SkipOptionalSeparator()
    {
        if (!AtEnd() && m_tokens[m_next].IsSeparator())
            ++m_next;
    }

    bool ReadInt(uint64_t& value)
    {
        if (AtEnd() || !ParseIndex(m_tokens[m_next].text, value))
            return false;
        ++m_next;
        return ReadSeparator();
    }

    /// A value may be left out between two separators; it reads as 0.
    bool ReadFloat()
    {
        if (!AtEnd() && IsNumber(m_tokens[m_next].text))
            ++m_next;
        return ReadSeparator();
    }

    bool ReadVectors(uint64_t count, int components)
    {
        for (uint64_t v = 0; v < count; ++v)
        {
            for (int c = 0; c < components; ++c)
                if (!ReadFloat())
                    return false;
            SkipOptionalSeparator();
        }
        return true;
    }

    /// Faces: a count, then per face its index count and the indices, each below `limit`.
    bool ReadFaces(uint64_t limit, const char* what, std::vector<uint32_t>& sizes)
    {
        uint64_t faces = 0;
        if (!ReadInt(faces))
            return Fail(std::string("the ") + what + " face count is not a number");
        for (uint64_t f = 0; f < faces; ++f)
        {
            uint64_t count = 0;
            if (!ReadInt(count) || count > 0xffff)
                return Fail(std::string("the index count of ") + what + " face " + std::to_string(f) +
                            " is not a number or too large");
            m_corners += std::string_view(what) == "position" ? count : 0;
            if (m_corners > ModelBudget::CORNERS)
                return Fail("faces of " + ModelBudget::Over(ModelBudget::CORNERS, "face corners") + " in all");
            for (uint64_t k = 0; k < count; ++k)
            {
                uint64_t index = 0;
                if (!ReadInt(index))
                    return Fail(std::string("an index of ") + what + " face " + std::to_string(f) + " is not a number");
                if (index >= limit)
                    return Fail(std::string(what) + " face " + std::to_string(f) + " uses index " +
                                ImportCheckText::Describe(index) +
                                " of " + std::to_string(limit));
            }
            SkipOptionalSeparator();
            sizes.push_back(static_cast<uint32_t>(count));
        }
        return true;
    }

    bool ReadMesh()
    {
        ++m_next;
        uint64_t vertices = 0;
        if (!ReadHead() || !ReadInt(vertices))
            return Fail("a mesh without a readable vertex count");
        m_vertices += vertices;
        if (m_vertices > ModelBudget::VERTICES)
        {
            m_next -= 2; // the line of the count, before its separator
            return Fail("meshes of " + ModelBudget::Over(ModelBudget::VERTICES, "vertices") + " in all");
        }
        if (!ReadVectors(vertices, 3))
            return Fail("the vertices of a mesh of " + std::to_string(vertices) + " do not read as numbers");
        Mesh mesh{m_depth, vertices, {}};
        if (!ReadFaces(vertices, "position", mesh.faceSizes))
            return false;
        m_meshes.push_back(std::move(mesh));
        return true;
    }

    bool ReadSkinWeights()
    {
        const Mesh& mesh = m_meshes.back();
        ++m_next;
        if (!ReadHead())
            return Fail("a SkinWeights block without its opening brace");
        if (AtEnd() || m_tokens[m_next].text.empty() || m_tokens[m_next].text[0] != '"')
            return Fail("a SkinWeights block without its bone name");
        ++m_next;
        SkipOptionalSeparator();
        uint64_t weights = 0;
        if (!ReadInt(weights))
            return Fail("a SkinWeights block without a readable weight count");
        for (uint64_t w = 0; w < weights; ++w)
        {
            uint64_t index = 0;
            if (!ReadInt(index))
                return Fail("a SkinWeights vertex index that is not a number");
            if (index >= mesh.vertices)
                return Fail("a SkinWeights vertex index " +
                            ImportCheckText::Describe(index) +
                            " in a mesh of " + std::to_string(mesh.vertices) + " vertices");
        }
        // The weights and the offset matrix follow; the walk goes on to the block's closing brace.
        return true;
    }

    bool ReadNormals()
    {
        const Mesh& mesh = m_meshes.back();
        ++m_next;
        uint64_t normals = 0;
        if (!ReadHead() || !ReadInt(normals))
            return Fail("a MeshNormals block without a readable normal count");
        if (!ReadVectors(normals, 3))
            return Fail("the normals of a mesh do not read as numbers");
        std::vector<uint32_t> sizes;
        if (!ReadFaces(normals, "normal", sizes))
            return false;
        // Each normal face is read beside the position face of the same number, index for index.
        if (sizes != mesh.faceSizes)
            return Fail("normal faces that do not match the mesh's faces");
        // The walk goes on inside the block, whose opening brace it has passed.
        return true;
    }

    /// The end of a block whose opening brace is at or after `from`: the token after its
    /// closing brace, as the importer skips a data object it does not know.
    size_t SkipBlock(size_t from) const
    {
        while (from < m_tokens.size() && !m_tokens[from].Is('{'))
            ++from;
        int open = 0;
        for (; from < m_tokens.size(); ++from)
        {
            open += m_tokens[from].Is('{') ? 1 : (m_tokens[from].Is('}') ? -1 : 0);
            if (open == 0)
                return from + 1;
        }
        return from;
    }

    /// A mesh's material list: a material count the importer does not use, a face count, a
    /// material index per face, then the materials, each a "Material" object or a "{ name }"
    /// reference. The importer looks up the material of each index it finds among the faces in
    /// the materials it read, unchecked: a list whose materials did not read as such (one line
    /// given twice) crashed it. Faces of an index past the materials it drops without a word.
    bool ReadMaterialList()
    {
        ++m_next;
        uint64_t declared = 0;
        uint64_t faces = 0;
        if (!ReadHead() || !ReadInt(declared) || !ReadInt(faces))
            return Fail("a MeshMaterialList block without readable counts");
        uint64_t highest = 0;
        for (uint64_t f = 0; f < faces; ++f)
        {
            uint64_t index = 0;
            if (!ReadInt(index))
                return Fail("a MeshMaterialList face material that is not a number");
            highest = std::max(highest, index);
        }
        // The materials, read ahead as the importer reads them; the walk goes on after the indices.
        uint64_t materials = 0;
        size_t t = m_next;
        while (t < m_tokens.size() && !m_tokens[t].Is('}'))
        {
            const Token& token = m_tokens[t];
            if (token.Is(';'))
            {
                ++t; // a ',' here the importer takes for an object it does not know
            }
            else if (token.Is('{'))
            {
                ++materials;
                while (t < m_tokens.size() && !m_tokens[t].Is('}'))
                    ++t;
                ++t;
            }
            else
            {
                materials += token.text == "Material" ? 1 : 0;
                t = SkipBlock(t);
            }
        }
        if (faces > 0 && highest >= materials)
            return Fail("a MeshMaterialList face of material " + ImportCheckText::Describe(highest) +
                        " where the list holds " + std::to_string(materials) +
                        (materials == 1 ? " material" : " materials"));
        return true;
    }

    const std::vector<Token>& m_tokens;
    std::string& m_problem;
    size_t m_next = 0;
    int m_depth = 0; ///< braces open at m_next
    std::vector<Mesh> m_meshes;
    uint64_t m_corners = 0;  ///< position face corners read so far (normal faces match them)
    uint64_t m_vertices = 0; ///< vertices declared so far
};

} // namespace

bool DirectXIndexCheck::CheckContent(const std::string& content, std::string& problem)
{
    problem.clear();
    // The importer takes a file for a DirectX file by its first four bytes.
    if (content.compare(0, 4, "xof ") != 0)
        return true;
    if (content.size() < 16)
    {
        problem = "a DirectX header that ends early";
        return false;
    }
    if (content.compare(8, 4, "txt ") != 0)
    {
        problem = "a DirectX file that is not in text form ('" + content.substr(8, 4) + "')";
        return false;
    }
    std::vector<Token> tokens;
    if (!Tokenise(std::string_view(content).substr(16), tokens, problem))
        return false;
    Walker walker(tokens, problem);
    return walker.Run();
}

bool DirectXIndexCheck::CheckFile(const std::string& path, std::string& problem)
{
    problem.clear();
    std::string content;
    return !ImportCheckText::Read(path, content) || CheckContent(content, problem);
}

} // namespace tav
