// Each triangle is sent to the layers of the bound cube target it can be seen in, projected by
// the face matrix: a face for which all three corners lie beyond one and the same clip plane
// would clip the whole triangle away, so it is not sent there.

layout(triangles) in;
layout(triangle_strip, max_vertices = 18) out;

in vec3 vsWorldPosition[];
in vec2 vsTexCoord[];

out vec3 gsWorldPosition;
out vec2 gsTexCoord;

void main()
{
    for (int face = 0; face < 6; ++face)
    {
        vec4 corners[3];
        for (int v = 0; v < 3; ++v)
            corners[v] = cmMat[face] * vec4(vsWorldPosition[v], 1.0);
        if (OutsideOnePlane(corners[0], corners[1], corners[2]))
            continue;
        for (int v = 0; v < 3; ++v)
        {
            gl_Layer = face;
            gsWorldPosition = vsWorldPosition[v];
            gsTexCoord = vsTexCoord[v];
            gl_Position = corners[v];
            EmitVertex();
        }
        EndPrimitive();
    }
}
