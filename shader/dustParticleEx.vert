#version 150

// Dust motes (variant for the scenes lit by positional and spot lights only): each point floats
// around its place with its own rate and is lit as a whole here; the geometry stage makes it a
// camera-facing sprite. ParticleLight and the lights it reads are the particles' shared source,
// which the catalogue joins in first.
// Its text is the shared source dustParticleVertex.glsl, the same in the full program, which the
// catalogue joins in last.
