#version 150

// Smoke puffs' fragment stage.
// Its text is the shared source smokeParticleFragment.glsl, the same in the reduced program, which
// the catalogue joins in last.
