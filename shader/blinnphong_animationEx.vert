#version 150 core

// Blinn-Phong, skinned meshes, reduced program: lighting happens in view space.
// Its text is the shared source blinnPhongSkinnedVertex.glsl, the same in the full program, which
// the catalogue joins in last.
