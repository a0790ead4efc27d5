#version 150 core

// Lit cube-map capture.
// Each triangle is sent to the layers of the bound cube target it can be seen in, projected by
// its face matrix: a face for which all three corners lie beyond one and the same clip plane
// would clip the whole triangle away, so it is not sent there.

layout(triangles) in;
layout(triangle_strip, max_vertices = 18) out;

in vec3 vsWorldPosition[];
in vec3 vsViewPosition[];
in vec3 vsViewNormal[];
in vec3 vsViewEye[];
in vec2 vsTexCoord[];
in vec4 vsDirShadowCoord[];
in vec4 vsSpotShadowCoord0[];
in vec4 vsSpotShadowCoord1[];
in float vsMainClipW[];

out vec3 gsWorldPosition;
out vec3 gsViewPosition;
out vec3 gsViewNormal;
out vec3 gsViewEye;
out vec2 gsTexCoord;
out vec4 gsDirShadowCoord;
out vec4 gsSpotShadowCoord0;
out vec4 gsSpotShadowCoord1;
out float gsMainClipW;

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
            gsViewPosition = vsViewPosition[v];
            gsViewNormal = vsViewNormal[v];
            gsViewEye = vsViewEye[v];
            gsTexCoord = vsTexCoord[v];
            gsDirShadowCoord = vsDirShadowCoord[v];
            gsSpotShadowCoord0 = vsSpotShadowCoord0[v];
            gsSpotShadowCoord1 = vsSpotShadowCoord1[v];
            gsMainClipW = vsMainClipW[v];
            gl_Position = corners[v];
            EmitVertex();
        }
        EndPrimitive();
    }
}
