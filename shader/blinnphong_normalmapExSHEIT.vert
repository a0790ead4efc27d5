#version 150 core

// Blinn-Phong with a tangent-space normal map, static meshes, reduced program: lighting happens in
// world space.
// Its text is the shared source normalMappedVertex.glsl, the stage of the skinned meshes' programs
// too (with SKINNED defined); the catalogue joins it in last.
