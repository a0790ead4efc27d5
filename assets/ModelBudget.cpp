#include "assets/ModelBudget.h"

#include <assimp/mesh.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace tav
{

namespace
{

struct CellHash
{
    size_t operator()(const std::array<int64_t, 3>& cell) const
    {
        return std::hash<int64_t>()(cell[0] * 73856093 ^ cell[1] * 19349663 ^ cell[2] * 83492791);
    }
};

} // namespace

ModelBudget::Crowding ModelBudget::CrowdingOf(const aiMesh& mesh)
{
    Crowding crowding;
    if (mesh.mVertices == nullptr || mesh.mNumVertices == 0)
        return crowding;
    // The distance within which the importer takes two positions for one (1e-4 of the mesh's
    // extent), as a grid: vertices within it of each other lie in one cell or in neighbouring ones.
    aiVector3D low = mesh.mVertices[0];
    aiVector3D high = low;
    for (uint32_t v = 1; v < mesh.mNumVertices; ++v)
    {
        const aiVector3D& p = mesh.mVertices[v];
        low = aiVector3D(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = aiVector3D(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    const double cell = std::max(1e-4 * static_cast<double>((high - low).Length()), 1e-30);
    std::unordered_map<std::array<int64_t, 3>, uint64_t, CellHash> cells;
    cells.reserve(mesh.mNumVertices);
    for (uint32_t v = 0; v < mesh.mNumVertices; ++v)
    {
        const aiVector3D p = mesh.mVertices[v] - low;
        const std::array<int64_t, 3> key = {static_cast<int64_t>(std::floor(p.x / cell)),
                                            static_cast<int64_t>(std::floor(p.y / cell)),
                                            static_cast<int64_t>(std::floor(p.z / cell))};
        const uint64_t count = ++cells[key];
        crowding.crowd = std::max(crowding.crowd, count);
    }
    for (const auto& entry : cells)
        crowding.pairs += entry.second * entry.second;
    return crowding;
}

} // namespace tav
