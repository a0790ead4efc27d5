#version 150

// A window pane showing the mirror image: the mirror pass rendered the reflected world with the
// camera's own screen layout, so the image is read at the pane's screen position.
uniform sampler2D texSampler0;
uniform float reflectivity;

in vec4 clipPosition;

out vec4 fragColor;

void main()
{
    vec2 uv = clipPosition.xy / clipPosition.w * 0.5 + 0.5;
    fragColor = vec4(texture(texSampler0, uv).rgb, reflectivity);
}
