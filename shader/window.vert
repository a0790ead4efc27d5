#version 150

uniform mat4 pvmtMatrix;

in vec3 vertexPosition;

out vec4 clipPosition;

void main()
{
    clipPosition = pvmtMatrix * vec4(vertexPosition, 1.0);
    gl_Position = clipPosition;
}
