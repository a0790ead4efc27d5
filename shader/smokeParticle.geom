#version 150

// Smoke puffs' geometry stage: each puff becomes a turned square facing the camera.
// Its text is the shared source smokeParticleGeometry.glsl, the same in the reduced program, which
// the catalogue joins in last.
