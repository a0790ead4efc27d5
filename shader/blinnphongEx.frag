#version 150 core

// Blinn-Phong in view space (reduced: fewer lights, fixed-kernel shadows): textured diffuse,
// specular highlights, attenuated positional and spot lights, filtered shadow maps. The lights, the
// shadow lookup and Lighting are the Blinn-Phong surfaces' shared sources, which the catalogue
// joins in first, with this program's light arrays.
// Its text is the shared source blinnPhongSurface.glsl, the same in the full program, which the
// catalogue joins in last.
