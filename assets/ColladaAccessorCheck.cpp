#include "assets/ColladaAccessorCheck.h"

#include "assets/ImportCheckText.h"
#include "assets/ModelBudget.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <limits>
#include <map>
#include <string_view>
#include <vector>

namespace tav
{

namespace
{

bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

/// One start tag: its name, its attributes' text and where its content begins (npos for an
/// empty-element tag).
struct Tag
{
    std::string_view name;
    std::string_view attributes;
    size_t position = 0;
    size_t contentBegin = std::string_view::npos;
};

/// The value of an attribute of a start tag (the first, as the importer reads it), or false when
/// the tag has none.
bool Attribute(std::string_view attributes, std::string_view name, std::string_view& value)
{
    size_t p = 0;
    while (p < attributes.size())
    {
        while (p < attributes.size() && IsSpace(attributes[p]))
            ++p;
        const size_t nameBegin = p;
        while (p < attributes.size() && attributes[p] != '=' && !IsSpace(attributes[p]))
            ++p;
        const std::string_view found = attributes.substr(nameBegin, p - nameBegin);
        while (p < attributes.size() && IsSpace(attributes[p]))
            ++p;
        if (p >= attributes.size() || attributes[p] != '=')
            return false; // not a tag the XML reader accepts; it reports that
        ++p;
        while (p < attributes.size() && IsSpace(attributes[p]))
            ++p;
        if (p >= attributes.size() || (attributes[p] != '"' && attributes[p] != '\''))
            return false;
        const char quote = attributes[p];
        const size_t end = attributes.find(quote, p + 1);
        if (end == std::string_view::npos)
            return false;
        if (found == name)
        {
            value = attributes.substr(p + 1, end - p - 1);
            return true;
        }
        p = end + 1;
    }
    return false;
}

/// The start tags of the elements this check reads, in file order.
std::vector<Tag> StartTags(std::string_view text)
{
    std::vector<Tag> tags;
    for (size_t p = text.find('<'); p != std::string_view::npos; p = text.find('<', p + 1))
    {
        size_t n = p + 1;
        while (n < text.size() && (std::isalnum(static_cast<unsigned char>(text[n])) || text[n] == '_'))
            ++n;
        const std::string_view name = text.substr(p + 1, n - p - 1);
        static const std::string_view READ[] = {
            "accessor", "param",  "float_array", "int_array", "Name_array",     "IDREF_array", "source",
            "geometry", "vertices", "skin",      "joints",    "vertex_weights", "input",       "vcount",
            "v",        "p",        "triangles", "lines",     "polylist",       "polygons",    "tristrips",
            "trifans",  "linestrips"};
        if (std::find(std::begin(READ), std::end(READ), name) == std::end(READ))
            continue;
        const size_t end = text.find('>', n);
        if (end == std::string_view::npos)
            break;
        Tag tag;
        tag.name = name;
        tag.position = p;
        const bool empty = end > n && text[end - 1] == '/';
        tag.attributes = text.substr(n, (empty ? end - 1 : end) - n);
        if (!empty)
            tag.contentBegin = end + 1;
        tags.push_back(tag);
    }
    return tags;
}

class Checker
{
public:
    Checker(std::string_view text, std::string& problem) : m_text(text), m_problem(problem) {}

    bool Run()
    {
        const std::vector<Tag> tags = StartTags(m_text);
        // Arrays first: an accessor may come before the array it names.
        for (const Tag& tag : tags)
            if (tag.name.size() > 6 && tag.name.substr(tag.name.size() - 6) == "_array" && !ReadArray(tag))
                return false;
        for (size_t t = 0; t < tags.size(); ++t)
            if (tags[t].name == "accessor" && !CheckAccessor(tags, t))
                return false;
        for (size_t t = 0; t < tags.size(); ++t)
            if (tags[t].name == "vertex_weights" && !CheckWeights(tags, t))
                return false;
        for (size_t t = 0; t < tags.size(); ++t)
            if (IsPrimitive(tags[t].name) && !CheckPrimitives(tags, t))
                return false;
        // The importer reads index lists to their end and does not step past a character that
        // is not a digit: such a list grows without end and takes the machine's memory.
        for (const Tag& tag : tags)
        {
            std::vector<uint64_t> indices;
            if ((tag.name == "p" || tag.name == "vcount" || tag.name == "v") && !ReadNumbers(tag, indices))
                return false;
        }
        return true;
    }

private:
    static bool IsPrimitive(std::string_view name)
    {
        return name == "triangles" || name == "lines" || name == "polylist" || name == "polygons" ||
               name == "tristrips" || name == "trifans" || name == "linestrips";
    }

    static std::string Element(const Tag& tag)
    {
        const bool vowel = tag.name == "accessor" || tag.name == "int_array" || tag.name == "IDREF_array" ||
                           tag.name == "input";
        return (vowel ? "an <" : "a <") + std::string(tag.name) + ">";
    }

    bool Fail(const Tag& tag, const std::string& what)
    {
        m_problem = what + " (line " + std::to_string(ImportCheckText::LineAt(m_text, tag.position)) + ")";
        return false;
    }

    /// A count attribute, or `fallback` when the tag has none.
    bool ReadNumber(const Tag& tag, std::string_view name, uint64_t fallback, uint64_t& value)
    {
        std::string_view text;
        if (!Attribute(tag.attributes, name, text))
        {
            value = fallback;
            return true;
        }
        if (!ImportCheckText::ParseCount(text, value))
            return Fail(tag, Element(tag) + " " + std::string(name) + " '" + std::string(text) +
                                 "' that is not a whole number");
        if (value == std::numeric_limits<uint64_t>::max())
            return Fail(tag, Element(tag) + " " + std::string(name) + " out of range");
        return true;
    }

    bool ReadArray(const Tag& tag)
    {
        uint64_t count = 0;
        if (!ReadNumber(tag, "count", 0, count))
            return false;
        const uint64_t held = Words(tag);
        std::string_view id;
        Attribute(tag.attributes, "id", id);
        // The XML reader replaces references; an id written with one would not be found here.
        if (id.find('&') != std::string_view::npos)
            return Fail(tag, Element(tag) + " id holding a character reference");
        if (held < count)
            return Fail(tag, Element(tag) + " '" + std::string(id) + "' that claims " + std::to_string(count) +
                                 " values and holds " + std::to_string(held));
        // An id given twice: the importer keeps the last; an accessor must fit each.
        m_arrays.emplace(std::string(id), count);
        return true;
    }

    bool CheckAccessor(const std::vector<Tag>& tags, size_t index)
    {
        const Tag& tag = tags[index];
        uint64_t count = 0;
        uint64_t offset = 0;
        uint64_t stride = 0;
        if (!ReadNumber(tag, "count", 0, count) || !ReadNumber(tag, "offset", 0, offset) ||
            !ReadNumber(tag, "stride", 1, stride))
            return false;
        // The params up to the accessor's end.
        uint64_t width = 0;
        if (tag.contentBegin != std::string_view::npos)
        {
            const size_t end = m_text.find("</accessor", tag.contentBegin);
            for (size_t t = index + 1; t < tags.size() && tags[t].position < end; ++t)
            {
                if (tags[t].name != "param")
                    continue;
                std::string_view type;
                width += Attribute(tags[t].attributes, "type", type) && type == "float4x4" ? 16 : 1;
            }
        }
        width = std::max<uint64_t>(width, 1);
        if (stride < width)
            return Fail(tag, "an <accessor> of stride " + std::to_string(stride) + " for " + std::to_string(width) +
                                 (width == 1 ? " value" : " values"));
        // The importer keeps an accessor under the id of the <source> that holds it.
        for (size_t t = index; t-- > 0;)
            if (tags[t].name == "source")
            {
                std::string_view owner;
                Attribute(tags[t].attributes, "id", owner);
                m_accessorCounts.emplace(std::string(owner), count);
                break;
            }
        std::string_view source;
        const bool hasSource = Attribute(tag.attributes, "source", source);
        if (source.find('&') != std::string_view::npos)
            return Fail(tag, "an <accessor> source holding a character reference");
        if (!hasSource || source.empty() || source[0] != '#')
            return true; // the importer refuses an accessor without a source reference
        const std::string id(source.substr(1));
        const auto arrays = m_arrays.equal_range(id);
        for (auto array = arrays.first; array != arrays.second; ++array)
        {
            const uint64_t size = array->second;
            // offset + count * stride <= size, all below 2^32, without overflow.
            if (count > 0 && (offset > size || (size - offset) / stride < count))
                return Fail(tag, "an <accessor> of '" + id + "' reading " + std::to_string(count) + " x " +
                                     std::to_string(stride) + " values from " + std::to_string(offset) +
                                     " of an array of " + std::to_string(size));
        }
        return true;
    }

    /// The id a reference ("#id") names, empty for anything else.
    static std::string Reference(const Tag& tag, std::string_view attribute)
    {
        std::string_view value;
        if (!Attribute(tag.attributes, attribute, value) || value.empty() || value[0] != '#')
            return {};
        return std::string(value.substr(1));
    }

    /// The count of the accessor of a source: the smallest when the id is given twice (the
    /// largest for `largest`); false when there is none.
    bool AccessorCount(const std::string& id, bool largest, uint64_t& count) const
    {
        const auto found = m_accessorCounts.equal_range(id);
        if (found.first == found.second)
            return false;
        count = found.first->second;
        for (auto it = found.first; it != found.second; ++it)
            count = largest ? std::max(count, it->second) : std::min(count, it->second);
        return true;
    }

    /// The source of the first <input> of `semantic` among tags [begin, end).
    static std::string InputSource(const std::vector<Tag>& tags, size_t begin, size_t end, std::string_view semantic)
    {
        for (size_t t = begin; t < end && t < tags.size(); ++t)
        {
            std::string_view value;
            if (tags[t].name == "input" && Attribute(tags[t].attributes, "semantic", value) && value == semantic)
                return Reference(tags[t], "source");
        }
        return {};
    }

    /// The whole numbers of an element's content, as far as they are digits.
    bool ReadNumbers(const Tag& tag, std::vector<uint64_t>& numbers)
    {
        if (tag.contentBegin == std::string_view::npos)
            return true;
        const size_t end = std::min(m_text.find('<', tag.contentBegin), m_text.size());
        size_t p = tag.contentBegin;
        while (p < end)
        {
            while (p < end && IsSpace(m_text[p]))
                ++p;
            const size_t begin = p;
            while (p < end && !IsSpace(m_text[p]))
                ++p;
            if (begin == p)
                break;
            uint64_t value = 0;
            if (!ImportCheckText::ParseCount(m_text.substr(begin, p - begin), value) ||
                value == std::numeric_limits<uint64_t>::max())
                return Fail(tag, "a <" + std::string(tag.name) + "> value '" +
                                     std::string(m_text.substr(begin, std::min<size_t>(p - begin, 24))) +
                                     "' that is not a whole number in range");
            numbers.push_back(value);
        }
        return true;
    }

    /// The count of words of an element's content.
    uint64_t Words(const Tag& tag) const
    {
        if (tag.contentBegin == std::string_view::npos)
            return 0;
        const size_t end = std::min(m_text.find('<', tag.contentBegin), m_text.size());
        uint64_t words = 0;
        bool inWord = false;
        for (size_t p = tag.contentBegin; p < end; ++p)
        {
            const bool space = IsSpace(m_text[p]);
            words += !space && !inWord ? 1 : 0;
            inWord = !space;
        }
        return words;
    }

    /// A skin's vertex weights: the importer reads, for each position, its count of joint and
    /// weight index pairs, and uses each index unchecked.
    bool CheckWeights(const std::vector<Tag>& tags, size_t index)
    {
        const Tag& tag = tags[index];
        uint64_t vertices = 0;
        if (!ReadNumber(tag, "count", 0, vertices))
            return false;
        if (vertices == 0 || tag.contentBegin == std::string_view::npos)
            return true; // the importer reads no weights
        size_t skin = index;
        while (skin-- > 0 && tags[skin].name != "skin")
        {
        }
        if (skin == static_cast<size_t>(-1))
            return true; // weights outside a skin are not read
        size_t joints = skin;
        while (joints < index && tags[joints].name != "joints")
            ++joints;
        const size_t end = m_text.find("</vertex_weights", tag.contentBegin);
        size_t last = index + 1;
        while (last < tags.size() && tags[last].position < end)
            ++last;

        // Each position of the skinned mesh is looked up in the counts.
        const std::string geometry = Reference(tags[skin], "source");
        for (size_t g = 0; g < tags.size(); ++g)
        {
            std::string_view id;
            if (tags[g].name != "geometry" || !Attribute(tags[g].attributes, "id", id) || id != geometry)
                continue;
            size_t v = g;
            while (v < tags.size() && tags[v].name != "vertices")
                ++v;
            uint64_t positions = 0;
            if (AccessorCount(InputSource(tags, v, v + 8, "POSITION"), true, positions) && positions > vertices)
                return Fail(tag, "<vertex_weights> for " + std::to_string(vertices) + " vertices of a mesh of " +
                                     std::to_string(positions));
        }

        std::vector<uint64_t> counts;
        std::vector<uint64_t> pairs;
        for (size_t t = index + 1; t < last; ++t)
        {
            if (tags[t].name == "vcount" && !ReadNumbers(tags[t], counts))
                return false;
            if (tags[t].name == "v" && !ReadNumbers(tags[t], pairs))
                return false;
        }
        if (counts.size() < vertices)
            return Fail(tag, "a <vcount> of " + std::to_string(counts.size()) + " for " + std::to_string(vertices) +
                                 " vertices");
        uint64_t influences = 0;
        for (size_t c = 0; c < vertices; ++c)
            influences += counts[c]; // each below 2^32, at most 2^32 of them
        if (pairs.size() / 2 < influences)
            return Fail(tag, "a <v> of " + std::to_string(pairs.size()) + " indices for " + std::to_string(influences) +
                                 " joint and weight pairs");
        uint64_t jointCount = 0;
        uint64_t weightCount = 0;
        const bool jointsKnown = AccessorCount(InputSource(tags, joints, index, "JOINT"), false, jointCount);
        const bool weightsKnown = AccessorCount(InputSource(tags, index + 1, last, "WEIGHT"), false, weightCount);
        for (uint64_t i = 0; i < influences; ++i)
        {
            const uint64_t joint = pairs[2 * i];
            const uint64_t weight = pairs[2 * i + 1];
            if (jointsKnown && joint >= jointCount)
                return Fail(tag, "a joint index " + std::to_string(joint) + " of " + std::to_string(jointCount) +
                                     " joints");
            if (weightsKnown && weight >= weightCount)
                return Fail(tag, "a weight index " + std::to_string(weight) + " of " + std::to_string(weightCount) +
                                     " weights");
        }
        return true;
    }

    /// Where an element's end tag begins (the end of the text when it has none).
    size_t ElementEnd(const Tag& tag) const
    {
        if (tag.contentBegin == std::string_view::npos)
            return tag.position;
        const std::string closing = "</" + std::string(tag.name);
        for (size_t p = m_text.find(closing, tag.contentBegin); p != std::string_view::npos;
             p = m_text.find(closing, p + 1))
        {
            const size_t after = p + closing.size();
            if (after >= m_text.size() || m_text[after] == '>' || IsSpace(m_text[after]))
                return p;
        }
        return m_text.size();
    }

    /// A primitive element (<triangles>, <polylist>, ...). The importer takes one index per
    /// vertex and input offset, as many as the highest <input> offset asks, and sets aside the
    /// whole index list before it reads a value: for triangles 3 x count x (offset + 1), for a
    /// polylist the sum of the count first <vcount> values times as many. The counts of a
    /// <vcount> it also sets aside before reading. An offset of 2147483647 asked for 96 GiB.
    /// So each offset must be below the element's count of inputs (an index list has no slot
    /// that no input reads), and the <vcount> and each <p> must hold what the count claims.
    bool CheckPrimitives(const std::vector<Tag>& tags, size_t index)
    {
        const Tag& tag = tags[index];
        uint64_t count = 0;
        if (!ReadNumber(tag, "count", 0, count))
            return false;
        const size_t end = ElementEnd(tag);
        size_t last = index + 1;
        while (last < tags.size() && tags[last].position < end)
            ++last;

        uint64_t inputs = 0;
        for (size_t t = index + 1; t < last; ++t)
            inputs += tags[t].name == "input" ? 1 : 0;
        uint64_t offsets = 1; // index values per vertex
        for (size_t t = index + 1; t < last; ++t)
        {
            uint64_t offset = 0;
            if (tags[t].name != "input")
                continue;
            if (!ReadNumber(tags[t], "offset", 0, offset))
                return false;
            if (offset >= inputs)
                return Fail(tags[t], "an <input> offset " + std::to_string(offset) + " in " + Element(tag) + " of " +
                                         std::to_string(inputs) + (inputs == 1 ? " input" : " inputs"));
            offsets = std::max(offsets, offset + 1);
        }

        // The importer asserts that the <p> elements gave as many primitives as the count says,
        // and its assertions end the process: a <polygons> has one <p> per polygon, a
        // <triangles> and a <polylist> one for all (strips, fans and lines are not asserted).
        uint64_t lists = 0;
        for (size_t t = index + 1; t < last; ++t)
            lists += tags[t].name == "p" ? 1 : 0;
        const bool asserted = tag.name == "triangles" || tag.name == "polylist" || tag.name == "polygons";
        const uint64_t expectedLists = tag.name == "polygons" ? count : (count > 0 ? 1 : lists);
        if (asserted && lists != expectedLists)
            return Fail(tag, Element(tag) + " of count " + std::to_string(count) + " with " + std::to_string(lists) +
                                 (lists == 1 ? " <p>" : " <p> elements"));

        // The importer reads count values of each <vcount> (of any primitive), for a count
        // above 0, and adds them to the polygon sizes it has.
        uint64_t points = 0;
        for (size_t t = index + 1; t < last && count > 0; ++t)
        {
            std::vector<uint64_t> values;
            if (tags[t].name != "vcount")
                continue;
            if (!ReadNumbers(tags[t], values))
                return false;
            if (values.size() < count)
                return Fail(tags[t], "a <vcount> of " + std::to_string(values.size()) + " values for " + Element(tag) +
                                         " of " + std::to_string(count));
            for (size_t c = 0; c < count; ++c)
                points += values[c]; // each below 2^32, fewer than 2^32 of them
        }

        // The importer makes a vertex of every corner before its post-processing joins them.
        uint64_t indices = 0;
        for (size_t t = index + 1; t < last; ++t)
            indices += tags[t].name == "p" ? Words(tags[t]) : 0;
        m_corners += indices / offsets;
        if (m_corners > ModelBudget::CORNERS)
            return Fail(tag, "primitives of " + ModelBudget::Over(ModelBudget::CORNERS, "face corners") + " in all");

        // The indices the importer sets aside per <p>: known up front for these three only.
        if (tag.name == "triangles")
            points = 3 * count;
        else if (tag.name == "lines")
            points = 2 * count;
        else if (tag.name != "polylist")
            points = 0;
        if (points == 0)
            return true;
        for (size_t t = index + 1; t < last; ++t)
        {
            std::vector<uint64_t> values;
            if (tags[t].name != "p")
                continue;
            if (!ReadNumbers(tags[t], values))
                return false;
            // points x offsets <= values, without overflow.
            if (points > values.size() / offsets)
                return Fail(tags[t], "a <p> of " + std::to_string(values.size()) + " indices where " + Element(tag) +
                                         " of count " + std::to_string(count) + " needs " + std::to_string(points) +
                                         " x " + std::to_string(offsets));
        }
        return true;
    }

    std::string_view m_text;
    std::string& m_problem;
    std::multimap<std::string, uint64_t> m_accessorCounts; ///< count of the accessor of each source, by id
    std::multimap<std::string, uint64_t> m_arrays; ///< value count of each array, by id
    uint64_t m_corners = 0;                        ///< face corners of the primitives read so far
};

/// The document's nesting and its node tree as the importer builds it: every element inside
/// the one before it is a recursion of the importer's reader, every <node> and every node an
/// <instance_node> names a node of the scene, with the whole tree below it copied per instance.
class NodeTree
{
public:
    NodeTree(std::string_view text, std::string& problem) : m_text(text), m_problem(problem) {}

    bool Run()
    {
        if (!Read())
            return false;
        // Roots of the scene: the nodes outside <library_nodes> that no node holds. The nodes of
        // the library count once instanced.
        uint64_t nodes = 0;
        for (size_t n = 0; n < m_nodes.size(); ++n)
        {
            if (m_nodes[n].parent != NONE || m_nodes[n].inLibrary)
                continue;
            if (!Expand(n))
                return false;
            nodes += m_nodes[n].count;
            if (nodes > ModelBudget::NODES)
                return Fail(m_nodes[n].position, "a scene of " + ModelBudget::Over(ModelBudget::NODES, "nodes") +
                                                     ", each instance counted with its tree");
        }
        return true;
    }

private:
    static constexpr size_t NONE = static_cast<size_t>(-1);

    struct Node
    {
        size_t position = 0;
        size_t parent = NONE;
        bool inLibrary = false;
        std::vector<size_t> children;
        std::vector<std::pair<std::string, size_t>> instances; ///< the id named, where
        // Once expanded: the nodes of its tree, instances counted, and how deep it is.
        uint64_t count = 0;
        uint64_t depth = 0;
        int state = 0; ///< 0 not expanded, 1 being expanded, 2 done
    };

    bool Fail(size_t position, const std::string& what)
    {
        m_problem = what + " (line " + std::to_string(ImportCheckText::LineAt(m_text, position)) + ")";
        return false;
    }

    /// The element nesting, the nodes and their instances, in one pass over the tags.
    bool Read()
    {
        std::vector<size_t> open;      ///< the node each open element is, or NONE
        size_t library = NONE;         ///< the depth at which <library_nodes> opened
        for (size_t p = m_text.find('<'); p != std::string_view::npos; p = m_text.find('<', p + 1))
        {
            if (m_text.compare(p, 4, "<!--") == 0)
            {
                p = m_text.find("-->", p);
                if (p == std::string_view::npos)
                    break;
                continue;
            }
            if (m_text.compare(p, 9, "<![CDATA[") == 0)
            {
                p = m_text.find("]]>", p);
                if (p == std::string_view::npos)
                    break;
                continue;
            }
            const size_t end = m_text.find('>', p);
            if (end == std::string_view::npos)
                break;
            if (p + 1 < m_text.size() && (m_text[p + 1] == '?' || m_text[p + 1] == '!'))
            {
                p = end;
                continue;
            }
            if (p + 1 < m_text.size() && m_text[p + 1] == '/')
            {
                if (!open.empty())
                    open.pop_back();
                if (library != NONE && open.size() <= library)
                    library = NONE;
                p = end;
                continue;
            }
            size_t n = p + 1;
            while (n < end && !IsSpace(m_text[n]) && m_text[n] != '/')
                ++n;
            const std::string_view name = m_text.substr(p + 1, n - p - 1);
            const std::string_view attributes = m_text.substr(n, end - n);
            const bool empty = end > p && m_text[end - 1] == '/';
            size_t parent = NONE;
            for (size_t o = open.size(); o-- > 0 && parent == NONE;)
                parent = open[o];
            if (name == "instance_node" && parent != NONE)
            {
                std::string_view url;
                if (Attribute(attributes, "url", url) && !url.empty() && url[0] == '#')
                    m_nodes[parent].instances.emplace_back(std::string(url.substr(1)), p);
            }
            size_t self = NONE;
            if (name == "node")
            {
                self = m_nodes.size();
                m_nodes.emplace_back();
                m_nodes[self].position = p;
                m_nodes[self].parent = parent;
                m_nodes[self].inLibrary = library != NONE;
                if (parent != NONE)
                    m_nodes[parent].children.push_back(self);
                std::string_view id;
                if (Attribute(attributes, "id", id))
                    m_ids.emplace(std::string(id), self);
            }
            if (name == "library_nodes" && !empty)
                library = open.size();
            if (!empty)
            {
                open.push_back(self);
                if (open.size() > ModelBudget::NESTING)
                    return Fail(p, "elements nested " + ModelBudget::Over(ModelBudget::NESTING, "deep"));
            }
            p = end;
        }
        return true;
    }

    /// Counts a node's tree, every instance with its own (without recursion: a chain of
    /// instances may be long).
    bool Expand(size_t root)
    {
        std::vector<size_t> stack{root};
        while (!stack.empty())
        {
            Node& node = m_nodes[stack.back()];
            if (node.state == 2)
            {
                stack.pop_back();
                continue;
            }
            std::vector<size_t> below = node.children;
            for (const auto& instance : node.instances)
            {
                const auto found = m_ids.find(instance.first);
                if (found != m_ids.end()) // a url that names no node the importer reports
                    below.push_back(found->second);
            }
            if (node.state == 0)
            {
                node.state = 1;
                for (size_t b : below)
                {
                    if (m_nodes[b].state == 1)
                        return Fail(node.position, "a node that holds or instances a node it lies in");
                    if (m_nodes[b].state == 0)
                        stack.push_back(b);
                }
                continue;
            }
            uint64_t count = 1;
            uint64_t depth = 0;
            for (size_t b : below)
            {
                count = std::min(count + m_nodes[b].count, ModelBudget::NODES + 1);
                depth = std::max(depth, m_nodes[b].depth);
            }
            node.count = count;
            node.depth = depth + 1;
            node.state = 2;
            if (node.count > ModelBudget::NODES)
                return Fail(node.position, "a node of " + ModelBudget::Over(ModelBudget::NODES, "nodes") +
                                               ", each instance counted with its tree");
            if (node.depth > ModelBudget::NESTING)
                return Fail(node.position, "nodes nested " + ModelBudget::Over(ModelBudget::NESTING, "deep") +
                                               " through their instances");
            stack.pop_back();
        }
        return true;
    }

    std::string_view m_text;
    std::string& m_problem;
    std::vector<Node> m_nodes;
    std::multimap<std::string, size_t> m_ids;
};

} // namespace

bool ColladaAccessorCheck::CheckContent(const std::string& content, std::string& problem)
{
    problem.clear();
    // A file of any other kind holds none of the elements read here.
    NodeTree tree(content, problem);
    Checker checker(content, problem);
    return tree.Run() && checker.Run();
}

bool ColladaAccessorCheck::CheckFile(const std::string& path, std::string& problem)
{
    problem.clear();
    std::string content;
    return !ImportCheckText::Read(path, content) || CheckContent(content, problem);
}

} // namespace tav
