#version 150 core

// Omnidirectional shadow map: world-space positions for the layered geometry stage.

in vec3 vertexPosition;

uniform mat4 mtMatrix;

out vec3 vsWorldPosition;

void main()
{
    vsWorldPosition = (mtMatrix * vec4(vertexPosition, 1.0)).xyz;
    gl_Position = vec4(vsWorldPosition, 1.0);
}
