#version 150

// Dust motes' fragment stage. The reduced program's, for the scenes lit by positional and spot
// lights only.
// Its text is the shared source dustParticleFragment.glsl, the same in the full program, which the
// catalogue joins in last.
