// One square per puff facing the camera position, turned about the view axis by its angle;
// the size is the puff's full width.
layout(points) in;
layout(triangle_strip, max_vertices = 4) out;

uniform mat4 viewMatrix;
uniform mat4 projMatrix;
uniform vec3 cameraPos;
uniform vec3 cameraUp;

in vec4 particleColor[];
in float particleSize[];
in float particleAngle[];

out vec4 spriteColor;
out vec2 texCoord;

void main()
{
    vec3 centre = gl_in[0].gl_Position.xyz;
    vec3 toCamera = normalize(cameraPos - centre);
    vec3 right = normalize(cross(cameraUp, toCamera));
    vec3 up = cross(toCamera, right);
    float c = cos(particleAngle[0]);
    float s = sin(particleAngle[0]);
    float halfSize = particleSize[0] * 0.5;
    vec3 turnedRight = (right * c + up * s) * halfSize;
    vec3 turnedUp = (up * c - right * s) * halfSize;
    mat4 viewProjection = projMatrix * viewMatrix;
    const vec2 CORNERS[4] = vec2[](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, 1.0));
    for (int i = 0; i < 4; ++i)
    {
        spriteColor = particleColor[0];
        texCoord = CORNERS[i] * 0.5 + 0.5;
        gl_Position = viewProjection * vec4(centre + turnedRight * CORNERS[i].x + turnedUp * CORNERS[i].y, 1.0);
        EmitVertex();
    }
    EndPrimitive();
}
