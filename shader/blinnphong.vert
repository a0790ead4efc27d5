#version 150 core

// Blinn-Phong, static meshes: lighting happens in view space.
// Its text is the shared source blinnPhongVertex.glsl, the same in the reduced program, which the
// catalogue joins in last.
