// The cube-map capture's fragment stage: the diffuse texture tinted by the colour, radial depth.

in vec3 gsWorldPosition;
in vec2 gsTexCoord;

out vec4 fragColor;

uniform sampler2D texSampler0;
uniform vec4 color;
uniform vec4 lightPos;
uniform vec2 nearFar;

// Depth is the distance from the cube centre, so it is the same along a direction whichever
// face sees it.
float RadialDepth(vec3 worldPosition)
{
    return clamp((length(worldPosition - lightPos.xyz) - nearFar.x) / (nearFar.y - nearFar.x), 0.0, 1.0);
}

void main()
{
    fragColor = texture(texSampler0, gsTexCoord) * color;
    gl_FragDepth = RadialDepth(gsWorldPosition);
}
