#version 150

// Heat-mask encoding: rg the view-space normal's x and y mapped to 0..1, b how squarely the
// surface faces the camera (1 head-on, 0 at the silhouette), all times the colour.
uniform vec4 color;

in vec3 viewNormal;
in vec3 viewPosition;

out vec4 fragColor;

void main()
{
    vec3 n = normalize(viewNormal);
    float facing = max(dot(n, normalize(-viewPosition)), 0.0);
    fragColor = vec4(n.xy * 0.5 + 0.5, facing, 1.0) * color;
}
