#version 150 core

// Blinn-Phong with a tangent-space normal map, skinned meshes: lighting happens in world space.
// Its text is the shared source normalMappedVertex.glsl with SKINNED defined, the stage of the
// static meshes' programs too; the catalogue joins it in last, after the bone inputs and their
// blend.
