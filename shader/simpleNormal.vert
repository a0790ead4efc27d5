#version 150

uniform mat4 pvmtMatrix;
uniform mat4 vmtMatrix;
uniform mat3 vmtNormalMatrix;

in vec3 vertexPosition;
in vec3 vertexNormal;

out vec3 viewNormal;
out vec3 viewPosition;

void main()
{
    viewNormal = vmtNormalMatrix * vertexNormal;
    viewPosition = (vmtMatrix * vec4(vertexPosition, 1.0)).xyz;
    gl_Position = pvmtMatrix * vec4(vertexPosition, 1.0);
}
