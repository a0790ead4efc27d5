#version 150

// Smoke puffs' fragment stage. The reduced program's, for the scenes lit by positional and spot
// lights only.
// Its text is the shared source smokeParticleFragment.glsl, the same in the full program, which the
// catalogue joins in last.
