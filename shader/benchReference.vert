#version 150 core

// The frame benchmark's unit of cost: a full-screen pass, see benchReference.frag.

in vec3 vertexPosition;
in vec2 vertexTexCoord;

out vec2 texCoord;

void main()
{
    texCoord = vertexTexCoord;
    gl_Position = vec4(vertexPosition, 1.0);
}
