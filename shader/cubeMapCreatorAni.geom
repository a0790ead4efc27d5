#version 150 core

// Cube-map capture of skinned meshes.
// Its text is the shared source cubeCaptureGeometry.glsl, the same in the capture of static meshes,
// which the catalogue joins in last.
