#pragma once

#include <array>
#include <cstdint>
#include <string>

struct aiMesh;

namespace tav
{

/// What one model file may ask of the importer, checked before the importer reads it (by the
/// checks that read the file first: ColladaAccessorCheck, DirectXIndexCheck, ObjFileCheck).
/// The importer walks a file's nesting and node tree by recursion, copies a node tree once per
/// instance, and its post-processing takes time and memory with every face corner: a file past
/// these would crash it (its stack), take gigabytes, or keep it busy for minutes. The generated
/// models stay far below every figure (at most 12,000 face corners, node trees of at most 23
/// nodes, 7 deep, and elements 11 deep).
struct ModelBudget
{
    /// Elements (COLLADA), blocks (DirectX) or nodes, one inside the other, followed through
    /// every instance.
    static constexpr uint64_t NESTING = 256;
    /// Nodes of a scene, every instance of a node counted with its whole tree.
    static constexpr uint64_t NODES = 65536;
    /// Face corners of a file (each vertex of each face, as the importer counts them before it
    /// joins equal ones), and vertices as the file declares them.
    static constexpr uint64_t CORNERS = 1u << 20;
    static constexpr uint64_t VERTICES = 1u << 20;
    /// Vertices of one mesh as the importer reads it, before its post-processing: the most that
    /// 16-bit indices address, which a mesh must keep to in any case.
    static constexpr uint64_t MESH_VERTICES = 65535;
    /// The importer's normals and tangents compare each vertex with every other at its point (at
    /// a point: within 1e-4 of the mesh's extent): a mesh of thousands of vertices at one point
    /// keeps it busy for minutes. Pairs of vertices at one point, each vertex with itself included,
    /// summed over the mesh's points.
    static constexpr uint64_t PAIRS_AT_A_POINT = 1u << 26;

    /// How crowded the points of a mesh are.
    struct Crowding
    {
        uint64_t pairs = 0; ///< pairs of vertices at one point, summed over the points
        uint64_t crowd = 0; ///< vertices at the most crowded point
    };
    static Crowding CrowdingOf(const aiMesh& mesh);

    /// "more than N <what>" for a refusal.
    static std::string Over(uint64_t budget, const char* what)
    {
        return "more than " + std::to_string(budget) + " " + what;
    }
};

} // namespace tav
