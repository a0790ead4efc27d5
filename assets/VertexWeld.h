#pragma once

#include <cstdint>
#include <vector>

namespace tav
{

/// Folds vertices whose interleaved bytes are identical (every attribute, bones included) into
/// their first occurrence and points the indices at the kept ones. A triangle draws exactly as
/// before, and the vertex stage runs once per distinct vertex instead of once per corner (the
/// exported meshes repeat each shared vertex for every triangle that uses it). Vertices keep the
/// order of their first occurrence. When an index names a vertex that is not there, nothing is
/// changed: such a mesh is passed on as it came. Returns the vertex count afterwards.
uint32_t WeldIdenticalVertices(std::vector<uint8_t>& vertices, uint32_t stride, std::vector<uint16_t>& indices);

} // namespace tav
