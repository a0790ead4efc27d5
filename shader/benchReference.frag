#version 150 core

// The frame benchmark's unit of cost: sixteen filtered taps of a screen-sized texture around
// every pixel, averaged (a blur's worth of work).

in vec2 texCoord;

out vec4 fragColor;

uniform sampler2D texSampler0;
uniform vec2 texelSize;

void main()
{
    vec4 sum = vec4(0.0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            sum += texture(texSampler0, texCoord + (vec2(x, y) - 1.5) * texelSize);
    fragColor = sum / 16.0;
}
