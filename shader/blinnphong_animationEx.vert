#version 150 core

// Blinn-Phong, skinned meshes, reduced program: lighting happens in view space.
// Its text is the shared source blinnPhongVertex.glsl with SKINNED defined, the stage of the static
// meshes' programs too; the catalogue joins it in last, after the bone inputs and their blend.
