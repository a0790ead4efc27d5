// One camera-aligned square per point, its size the particle's. The square is drawn as the one
// triangle that holds it, (-1, -1), (3, -1), (-1, 3) in the square's units, and the fragment stage
// drops what lies beyond it: half the triangles of a two-triangle square, and the software
// renderer's cost of a small sprite is its triangle setup.
layout(points) in;
layout(triangle_strip, max_vertices = 3) out;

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
    // The clip transform is linear, so the far corners follow from the square's in clip space.
    vec4 triangle[3] = vec4[](corners[0], 2.0 * corners[1] - corners[0], 2.0 * corners[2] - corners[0]);
    const vec2 TEX_COORDS[3] = vec2[](vec2(0.0, 0.0), vec2(2.0, 0.0), vec2(0.0, 2.0));
    for (int i = 0; i < 3; ++i)
    {
        spriteColor = particleColor[0];
        texCoord = TEX_COORDS[i];
        gl_Position = triangle[i];
        EmitVertex();
    }
    EndPrimitive();
}
