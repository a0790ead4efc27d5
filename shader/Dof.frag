#version 150

// Depth of field alone (see DOFandHEAT.frag).
uniform sampler2D texSampler0; // scene colour
uniform sampler2D texSampler1; // scene depth
uniform float focusDistance;
uniform float width;
uniform float height;

in vec2 texCoord;

out vec4 fragColor;

const int TAPS = 12;
const vec2 DISC[TAPS] = vec2[](
    vec2(-0.326, -0.406), vec2(-0.840, -0.074), vec2(-0.696, 0.457), vec2(-0.203, 0.621),
    vec2(0.962, -0.195), vec2(0.473, -0.480), vec2(0.519, 0.767), vec2(0.185, -0.893),
    vec2(0.507, 0.064), vec2(0.896, 0.412), vec2(-0.322, -0.933), vec2(-0.792, -0.598));
const float MAX_BLUR_PIXELS = 6.0;

void main()
{
    float depth = texture(texSampler1, texCoord).r;
    float blur = clamp(abs(depth - focusDistance) * 40.0, 0.0, 1.0) * MAX_BLUR_PIXELS;
    vec2 pixel = vec2(1.0 / width, 1.0 / height);
    vec4 sum = texture(texSampler0, texCoord);
    for (int i = 0; i < TAPS; ++i)
        sum += texture(texSampler0, texCoord + DISC[i] * pixel * blur);
    fragColor = sum / float(TAPS + 1);
}
