#version 150

// Dust motes' geometry stage: each point becomes a camera-facing sprite. The reduced program's, for
// the scenes lit by positional and spot lights only.
// Its text is the shared source dustParticleGeometry.glsl, the same in the full program, which the
// catalogue joins in last.
