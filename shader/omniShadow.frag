#version 150 core

// Omnidirectional shadow map: the distance to the light, scaled by its far plane.

in vec3 gsWorldPosition;

out vec4 fragColor;

uniform vec4 lightPos;
uniform vec2 nearFar;

void main()
{
    float depth = clamp(length(gsWorldPosition - lightPos.xyz) / nearFar.y, 0.0, 1.0);
    gl_FragDepth = depth;
    fragColor = vec4(depth, depth, depth, 1.0);
}
