#version 150

// Smoke puffs (variant for the scenes lit by positional and spot lights only): positions arrive in
// world space, sorted far to near; each puff is lit as a whole here (with soft shadow lookups) and
// expanded by the geometry stage. ParticleLight and the lights it reads are the particles' shared
// source, which the catalogue joins in first.
// Its text is the shared source smokeParticleVertex.glsl, the same in the full program, which the
// catalogue joins in last.
