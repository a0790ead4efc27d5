#version 150

uniform mat4 viewMatrix;

in vec3 vertexPosition;
in vec3 vertexParam0; // look direction
in vec3 vertexParam1; // up direction

out vec3 viewOrigin;
out vec3 viewLook;
out vec3 viewUp;

void main()
{
    viewOrigin = (viewMatrix * vec4(vertexPosition, 1.0)).xyz;
    viewLook = (viewMatrix * vec4(vertexParam0, 0.0)).xyz;
    viewUp = (viewMatrix * vec4(vertexParam1, 0.0)).xyz;
    gl_Position = vec4(viewOrigin, 1.0);
}
