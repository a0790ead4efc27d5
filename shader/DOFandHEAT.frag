#version 150

// Depth of field with heat shimmer. The blur radius grows with the distance between a pixel's
// depth-buffer value and that of the focus point; pixels at the focus depth are copied as
// they are.
uniform sampler2D texSampler0;       // scene colour
uniform sampler2D texSampler1;       // scene depth
uniform sampler2D rndTexSampler;     // distortion noise
uniform sampler2D heatMaskTexSampler;
uniform float focusDistance;
uniform float width;
uniform float height;
uniform float time;
uniform float effectScale;
uniform float aspectRatio;

in vec2 texCoord;

out vec4 fragColor;

const int TAPS = 8;
const vec2 DISC[TAPS] = vec2[](
    vec2(-0.326, -0.406), vec2(-0.840, -0.074), vec2(-0.696, 0.457), vec2(-0.203, 0.621),
    vec2(0.962, -0.195), vec2(0.473, -0.480), vec2(0.519, 0.767), vec2(0.185, -0.893));
const float MAX_BLUR_PIXELS = 6.0;

vec2 HeatOffset(vec2 uv)
{
    float heat = texture(heatMaskTexSampler, uv).b;
    vec2 noiseUv = uv * vec2(aspectRatio, 1.0) * 2.0 + vec2(0.0, -time * 0.05);
    vec2 noise = texture(rndTexSampler, noiseUv).rg * 2.0 - 1.0;
    return noise * heat * effectScale * 0.0015;
}

void main()
{
    vec2 uv = texCoord + HeatOffset(texCoord);
    float depth = texture(texSampler1, uv).r;
    float blur = clamp(abs(depth - focusDistance) * 40.0, 0.0, 1.0) * MAX_BLUR_PIXELS;
    vec2 pixel = vec2(1.0 / width, 1.0 / height);
    vec4 sum = texture(texSampler0, uv);
    for (int i = 0; i < TAPS; ++i)
        sum += texture(texSampler0, uv + DISC[i] * pixel * blur);
    fragColor = sum / float(TAPS + 1);
}
