#version 150

// A texture on a screen quad, multiplied by a tint.
uniform sampler2D texSampler0;
uniform vec4 color;

in vec2 texCoord;

out vec4 fragColor;

void main()
{
    fragColor = texture(texSampler0, texCoord) * color;
}
