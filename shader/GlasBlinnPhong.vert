#version 150 core

// Glass: view-space frame for the lights, world-space frame for the cube-map lookups.

in vec3 vertexPosition;
in vec2 vertexTexCoord;
in vec3 vertexNormal;

uniform mat4 pvmtMatrix;
uniform mat4 vmtMatrix;
uniform mat3 normalMatrix;
uniform mat4 mtMatrix;
uniform mat3 mtNormalMatrix;

out vec3 vsViewPosition;
out vec3 vsViewNormal;
out vec3 vsWorldPosition;
out vec3 vsWorldNormal;

void main()
{
    vec4 position = vec4(vertexPosition, 1.0);
    vsViewPosition = (vmtMatrix * position).xyz;
    vsViewNormal = normalMatrix * vertexNormal;
    vsWorldPosition = (mtMatrix * position).xyz;
    vsWorldNormal = mtNormalMatrix * vertexNormal;
    WriteShadowCoordinates(position);
    gl_Position = pvmtMatrix * position;
}
