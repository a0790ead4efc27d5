#version 150 core

// Blinn-Phong, static meshes, reduced program: lighting happens in view space.
// Its text is the shared source blinnPhongVertex.glsl, the same in the full program, which the
// catalogue joins in last.
