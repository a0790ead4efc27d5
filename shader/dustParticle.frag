#version 150

// Dust motes' fragment stage.
// Its text is the shared source dustParticleFragment.glsl, the same in the reduced program, which
// the catalogue joins in last.
