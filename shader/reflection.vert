#version 150 core

// Cube-map reflection: world-space frame for the lookup.

in vec3 vertexPosition;
in vec2 vertexTexCoord;
in vec3 vertexNormal;

uniform mat4 pvmtMatrix;
uniform mat4 mtMatrix;
uniform mat3 mtNormalMatrix;

out vec3 vsWorldPosition;
out vec3 vsWorldNormal;

void main()
{
    vec4 position = vec4(vertexPosition, 1.0);
    vsWorldPosition = (mtMatrix * position).xyz;
    vsWorldNormal = mtNormalMatrix * vertexNormal;
    gl_Position = pvmtMatrix * position;
}
