#version 150 core

// Cube-map capture: the diffuse texture tinted by the colour, radial depth.
// Its text is the shared source cubeCaptureFragment.glsl, the same in the capture of skinned
// meshes, which the catalogue joins in last.
