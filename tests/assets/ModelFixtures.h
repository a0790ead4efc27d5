#pragma once

#include <cstdint>
#include <string>

namespace tav
{
namespace fixtures
{

/// Writes text to dir/name and answers the path.
std::string WriteFixture(const std::string& dir, const std::string& name, const std::string& text);

/// COLLADA: geometry "first" (one triangle) under node "nodeA" (translate 1 2 3) and geometry
/// "second" with two <triangles> elements (two meshes) under "nodeB", a child of nodeA
/// (translate 0 0 -4). Every mesh has positions, normals and UVs.
std::string TwoNodeCollada();

/// COLLADA: one skinned triangle on a chain of `jointCount` joints (bone1 under the root, each
/// further one under the previous). Vertex 0 is influenced by the first `vertex0Influences`
/// joints; vertices 1 and 2 by bone1 alone, except vertex 1 also by bone2 (weights 0.5, 0.5)
/// when there are two or more joints. One animation of 2 seconds moves bone2 from (1,0,0) to
/// (3,0,0) when `animated`.
std::string SkinnedCollada(int jointCount, int vertex0Influences, bool animated);

/// OBJ with two objects, "alpha" then "beta", without materials; normals optional.
std::string TwoObjectObj(bool withNormals);

/// DirectX text file: one triangle and an animation of 30 ticks on node "Bone", with the file
/// rate `ticksPerSecond` (no rate statement for 0).
std::string AnimatedX(int ticksPerSecond);

/// A 2x2 24-bit BMP of one colour (for textures that the material tests register).
std::string WriteBmp(const std::string& dir, const std::string& name, uint8_t r, uint8_t g, uint8_t b);

} // namespace fixtures
} // namespace tav
