#version 150

uniform mat4 pvmtMatrix;

in vec3 vertexPosition;

out vec3 direction;

void main()
{
    // The cube is centred on the eye, so its model-space position is the viewing direction.
    direction = vertexPosition;
    // z = w puts every sky fragment on the far plane (depth 1): it shows only where nothing
    // drawn before it wrote depth.
    gl_Position = (pvmtMatrix * vec4(vertexPosition, 1.0)).xyww;
}
