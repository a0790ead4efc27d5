#version 150

uniform mat4 pvmtMatrix;

in vec3 vertexPosition;

out vec3 direction;

void main()
{
    // The cube is centred on the eye, so its model-space position is the viewing direction.
    direction = vertexPosition;
    gl_Position = pvmtMatrix * vec4(vertexPosition, 1.0);
}
