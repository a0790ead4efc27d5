#version 150 core

// Cube-map capture of skinned meshes: the diffuse texture tinted by the colour, radial depth.
// Its text is the shared source cubeCaptureFragment.glsl, the same in the capture of static meshes,
// which the catalogue joins in last.
