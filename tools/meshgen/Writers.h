#pragma once

#include "tools/meshgen/MeshData.h"

#include <string>

namespace tav
{
namespace meshgen
{

/// Writes a COLLADA 1.4.1 document (Y up, metre 1): one geometry with one <triangles> per mesh,
/// one node per mesh directly under the scene root, every corner its own vertex. A skinned model
/// adds one controller per mesh, a joint tree whose node id, name and sid are the joint name,
/// and one animation of matrix channels. Answers false when the file cannot be written.
bool WriteCollada(const ModelData& fileModel, const std::string& path);

/// Writes a DirectX text .x file: a root frame, the joint frames, each mesh with normals, UVs,
/// one material and (for skinned models) skin weights, plus one animation set of matrix keys.
/// The importer mirrors z and flips the winding of .x files, so both are undone here.
bool WriteDirectX(const ModelData& fileModel, const std::string& path, float ticksPerSecond);

/// Writes a Wavefront .obj with its .mtl next to it (static meshes only, one group per mesh).
bool WriteObj(const ModelData& fileModel, const std::string& path);

} // namespace meshgen
} // namespace tav
