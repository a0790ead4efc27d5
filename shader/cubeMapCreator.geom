#version 150 core

// Cube-map capture.
// Its text is the shared source cubeCaptureGeometry.glsl, the same in the capture of skinned
// meshes, which the catalogue joins in last.
