#version 150 core

// Cube-map capture, static meshes: world-space positions for the layered geometry stage.

in vec3 vertexPosition;
in vec2 vertexTexCoord;
in vec3 vertexNormal;

uniform mat4 mtMatrix;

out vec3 vsWorldPosition;
out vec2 vsTexCoord;

void main()
{
    vec4 position = vec4(vertexPosition, 1.0);
    vsWorldPosition = (mtMatrix * position).xyz;
    vsTexCoord = vertexTexCoord;
    gl_Position = vec4(vsWorldPosition, 1.0);
}
