#version 150

uniform float alpha;

in vec2 texCoord;

out vec4 fragColor;

void main()
{
    fragColor = vec4(0.0, 0.0, 0.0, alpha);
}
