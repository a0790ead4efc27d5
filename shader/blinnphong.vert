#version 150 core

// Blinn-Phong, static meshes: lighting happens in view space.
// Its text is the shared source blinnPhongVertex.glsl, the stage of the skinned meshes' programs
// too (with SKINNED defined); the catalogue joins it in last.
