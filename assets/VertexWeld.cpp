/*
 * The weld runs in two passes: it first checks that every index is in range, before anything is
 * written, then copies each distinct vertex once while noting in a remap table where each old
 * vertex went.
 */
#include "assets/VertexWeld.h"

#include <string_view>
#include <unordered_map>

namespace tav
{

uint32_t WeldIdenticalVertices(std::vector<uint8_t>& vertices, uint32_t stride, std::vector<uint16_t>& indices)
{
    if (stride == 0)
        return 0;
    const size_t count = vertices.size() / stride;
    for (uint16_t index : indices)
    {
        if (index >= count)
            return static_cast<uint32_t>(count);
    }

    // The keys view the original bytes, which stay untouched until the welded copy replaces them.
    std::unordered_map<std::string_view, uint16_t> keptAt;
    keptAt.reserve(count);
    std::vector<uint16_t> remap(count);
    std::vector<uint8_t> welded;
    welded.reserve(vertices.size());
    for (size_t v = 0; v < count; ++v)
    {
        const uint8_t* bytes = vertices.data() + v * stride;
        const std::string_view key(reinterpret_cast<const char*>(bytes), stride);
        // The candidate index is the next free slot in the welded copy, kept only if the key is
        // new. Vertices A B A C give the remap 0 1 0 2 and three kept vertices.
        const auto kept = keptAt.try_emplace(key, static_cast<uint16_t>(welded.size() / stride));
        if (kept.second)
            welded.insert(welded.end(), bytes, bytes + stride);
        remap[v] = kept.first->second;
    }
    if (welded.size() == count * stride)
        return static_cast<uint32_t>(count);

    for (uint16_t& index : indices)
        index = remap[index];
    vertices = std::move(welded);
    return static_cast<uint32_t>(vertices.size() / stride);
}

} // namespace tav
