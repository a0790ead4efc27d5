#version 150

uniform mat4 pvmtMatrix;
uniform mat4 vmtMatrix;
uniform mat3 normalMatrix;

in vec3 vertexPosition;
in vec3 vertexNormal;

out vec4 clipPosition;
out vec3 viewPosition;
out vec3 viewNormal;

void main()
{
    clipPosition = pvmtMatrix * vec4(vertexPosition, 1.0);
    viewPosition = (vmtMatrix * vec4(vertexPosition, 1.0)).xyz;
    viewNormal = normalMatrix * vertexNormal;
    gl_Position = clipPosition;
}
