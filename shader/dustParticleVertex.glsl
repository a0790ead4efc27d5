// Dust motes' vertex stage: each point floats about its place and is lit as a whole, after the
// particles' lighting.

uniform mat4 modelMatrix;
uniform float time;
uniform vec3 cameraPos;
in vec3 vertexPosition;
in float vertexParam0; // sprite size
in float vertexParam1; // drift rate

out vec4 particleColor;
out float particleSize;

void main()
{
    vec3 phase = vertexPosition * 0.37;
    float t = time * vertexParam1;
    // Starts at its own place at time 0.
    vec3 drift = vec3(sin(t + phase.x) - sin(phase.x), (sin(t * 0.8 + phase.y) - sin(phase.y)) * 0.6,
                      cos(t * 0.6 + phase.z) - cos(phase.z)) * 0.4;
    vec3 world = (modelMatrix * vec4(vertexPosition + drift, 1.0)).xyz;
    // Motes right in front of the lens would fill the screen: fade them out.
    float nearFade = smoothstep(0.3, 1.5, distance(world, cameraPos));
    particleColor = vec4(ParticleLight(world, 0), matDiffuseColor.a * nearFade);
    particleSize = vertexParam0;
    gl_Position = vec4(world, 1.0);
}
