#version 150

// Three axis lines from each object's position: right (red), up (green) and look (blue).
layout(points) in;
layout(line_strip, max_vertices = 6) out;

uniform mat4 projMatrix;

in vec3 viewOrigin[];
in vec3 viewLook[];
in vec3 viewUp[];

out vec3 axisColor;

const float AXIS_LENGTH = 1.5;

void Axis(vec3 direction, vec3 colour)
{
    axisColor = colour;
    gl_Position = projMatrix * vec4(viewOrigin[0], 1.0);
    EmitVertex();
    axisColor = colour;
    gl_Position = projMatrix * vec4(viewOrigin[0] + normalize(direction) * AXIS_LENGTH, 1.0);
    EmitVertex();
    EndPrimitive();
}

void main()
{
    vec3 look = viewLook[0];
    vec3 up = viewUp[0];
    Axis(cross(look, up), vec3(1.0, 0.0, 0.0));
    Axis(up, vec3(0.0, 1.0, 0.0));
    Axis(look, vec3(0.0, 0.0, 1.0));
}
