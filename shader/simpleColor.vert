#version 150

// Flat colour. The DEPTH_COPY form copies a kept depth layer back into the bound target.

#ifdef DEPTH_COPY
// One triangle that covers the whole target.
void main()
{
    vec2 corner = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
    gl_Position = vec4(corner, 0.0, 1.0);
}
#else
uniform mat4 pvmtMatrix;

in vec3 vertexPosition;

void main()
{
    gl_Position = pvmtMatrix * vec4(vertexPosition, 1.0);
}
#endif
