#version 150

// Smoke puffs' geometry stage: each puff becomes a turned square facing the camera. The reduced
// program's, for the scenes lit by positional and spot lights only.
// Its text is the shared source smokeParticleGeometry.glsl, the same in the full program, which the
// catalogue joins in last.
