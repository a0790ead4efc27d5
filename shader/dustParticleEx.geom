#version 150

// One camera-aligned square per point, its size the particle's.
layout(points) in;
layout(triangle_strip, max_vertices = 4) out;

uniform mat4 viewMatrix;
uniform mat4 projMatrix;
uniform vec3 cameraUp;
uniform vec3 cameraFront;

in vec4 particleColor[];
in float particleSize[];

out vec4 spriteColor;
out vec2 texCoord;

void main()
{
    vec3 centre = gl_in[0].gl_Position.xyz;
    vec3 right = normalize(cross(cameraFront, cameraUp)) * particleSize[0];
    vec3 up = normalize(cameraUp) * particleSize[0];
    mat4 viewProjection = projMatrix * viewMatrix;
    const vec2 CORNERS[4] = vec2[](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, 1.0));
    vec4 corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = viewProjection * vec4(centre + right * CORNERS[i].x + up * CORNERS[i].y, 1.0);
    // A sprite wholly beyond one side of the clip volume would cover nothing: most of a cloud
    // lies outside the view, and leaving those out spares the clipper their triangles.
    vec4 w = vec4(corners[0].w, corners[1].w, corners[2].w, corners[3].w);
    for (int axis = 0; axis < 3; ++axis)
    {
        vec4 c = vec4(corners[0][axis], corners[1][axis], corners[2][axis], corners[3][axis]);
        if (all(lessThan(c, -w)) || all(greaterThan(c, w)))
            return;
    }
    for (int i = 0; i < 4; ++i)
    {
        spriteColor = particleColor[0];
        texCoord = CORNERS[i] * 0.5 + 0.5;
        gl_Position = corners[i];
        EmitVertex();
    }
    EndPrimitive();
}
