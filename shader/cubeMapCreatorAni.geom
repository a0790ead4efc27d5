#version 150 core

// Cube-map capture of skinned meshes.
// Each triangle is sent to the six layers of the bound cube target, projected by its face matrix.

layout(triangles) in;
layout(triangle_strip, max_vertices = 18) out;

uniform mat4 cmMat[6];

in vec3 vsWorldPosition[];
in vec2 vsTexCoord[];

out vec3 gsWorldPosition;
out vec2 gsTexCoord;

void main()
{
    for (int face = 0; face < 6; ++face)
    {
        for (int v = 0; v < 3; ++v)
        {
            gl_Layer = face;
            gsWorldPosition = vsWorldPosition[v];
            gsTexCoord = vsTexCoord[v];
            gl_Position = cmMat[face] * vec4(vsWorldPosition[v], 1.0);
            EmitVertex();
        }
        EndPrimitive();
    }
}
