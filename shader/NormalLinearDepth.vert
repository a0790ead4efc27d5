#version 150

// View-space normal and linear depth of static meshes, for the SSAO chain.
uniform mat4 pvmtMatrix;
uniform mat4 vmtMatrix;
uniform mat4 vmtInvTranspMatrix;

in vec3 vertexPosition;
in vec3 vertexNormal;

out vec3 viewNormal;
out float viewDistance;

void main()
{
    vec4 viewPosition = vmtMatrix * vec4(vertexPosition, 1.0);
    viewNormal = (vmtInvTranspMatrix * vec4(vertexNormal, 0.0)).xyz;
    viewDistance = -viewPosition.z;
    gl_Position = pvmtMatrix * vec4(vertexPosition, 1.0);
}
