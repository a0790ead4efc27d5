#version 150 core

// Blinn-Phong with a tangent-space normal map, skinned meshes, reduced program: lighting happens in
// world space.
// Its text is the shared source normalMappedSkinnedVertex.glsl, the same in the full program, which
// the catalogue joins in last.
