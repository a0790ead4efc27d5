#version 150

// Dust motes' geometry stage: each point becomes a camera-facing sprite.
// Its text is the shared source dustParticleGeometry.glsl, the same in the reduced program, which
// the catalogue joins in last.
