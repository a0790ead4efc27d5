#version 150

// Flat colour.

uniform mat4 pvmtMatrix;

in vec3 vertexPosition;

void main()
{
    gl_Position = pvmtMatrix * vec4(vertexPosition, 1.0);
}
