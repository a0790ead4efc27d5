#version 150

uniform sampler2D texSampler0_2D;

in vec2 texCoord;

out vec4 fragColor;

void main()
{
    fragColor = texture(texSampler0_2D, texCoord);
}
