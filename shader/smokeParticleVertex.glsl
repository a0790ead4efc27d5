// Smoke puffs' vertex stage: each puff is lit as a whole, after the particles' lighting.

uniform mat4 modelMatrix;
in vec3 vertexPosition;
in float vertexParam0; // size
in float vertexParam1; // alpha
in float vertexParam2; // turn, radians

out vec4 particleColor;
out float particleSize;
out float particleAngle;

void main()
{
    vec3 world = (modelMatrix * vec4(vertexPosition, 1.0)).xyz;
    particleColor = vec4(ParticleLight(world, 1), matDiffuseColor.a * vertexParam1);
    particleSize = vertexParam0;
    particleAngle = vertexParam2;
    gl_Position = vec4(world, 1.0);
}
