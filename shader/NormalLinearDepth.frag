#version 150

// rgb: unit view-space normal, a: linear depth, 0 at the near and 1 at the far plane.
uniform float near;
uniform float far;

in vec3 viewNormal;
in float viewDistance;

out vec4 fragColor;

void main()
{
    fragColor = vec4(normalize(viewNormal), (viewDistance - near) / (far - near));
}
