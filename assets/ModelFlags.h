#pragma once

#include <cstdint>

namespace tav
{

/// A vertex-data configuration: which attributes a vertex array feeds, or which a mesh holds.
using VertexData = uint32_t;

constexpr VertexData VertexData_Position = 0x01;     // location 0, 3 floats
constexpr VertexData VertexData_Normal = 0x02;       // location 2, 3 floats
constexpr VertexData VertexData_Color = 0x04;        // location 3, 4 floats
constexpr VertexData VertexData_Bones = 0x08;        // locations 7 (4 ints) and 6 (4 floats)
constexpr VertexData VertexData_Tex2D = 0x10;        // location 1, 2 floats
constexpr VertexData VertexData_TangentSpace = 0x80; // locations 8 and 9, 3 floats each

/// Model load flags, each mapped to one importer post-processing step.
using MOLF = uint32_t;

constexpr MOLF MOLF_triangulate = 0x01;
constexpr MOLF MOLF_smoothNormals = 0x02;
/// Ignored (with a WARNING) when MOLF_smoothNormals is set as well.
constexpr MOLF MOLF_faceNormals = 0x04;
constexpr MOLF MOLF_flipUVs = 0x08;
constexpr MOLF MOLF_limitBoneWeights = 0x10;
constexpr MOLF MOLF_calcTangentSpace = 0x20;

/// The importer's post-processing steps for a set of load flags (no others are ever asked for).
unsigned int MOLFToImporterSteps(MOLF flags);

} // namespace tav
