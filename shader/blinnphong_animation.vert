#version 150 core

// Blinn-Phong, skinned meshes: lighting happens in view space.
// Its text is the shared source blinnPhongSkinnedVertex.glsl, the same in the reduced program,
// which the catalogue joins in last.
