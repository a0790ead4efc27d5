#version 150

uniform mat4 pvmtMatrix;

in vec3 vertexPosition;
in vec2 vertexTexCoord;

out vec2 texCoord;

void main()
{
    texCoord = vertexTexCoord;
    gl_Position = pvmtMatrix * vec4(vertexPosition, 1.0);
}
