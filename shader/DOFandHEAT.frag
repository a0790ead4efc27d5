#version 150

// Depth of field with heat shimmer. A pixel's blur radius grows with its distance in depth from
// the focus point, |z - zFocus| in eye-space units read back from the depth buffer, up to
// MAX_BLUR_PIXELS: what stands within two units of the focus (the object the focus point is set
// beside) stays within a pixel, and what stands twelve units or more before or behind it gets the
// full blur. The blur gathers taps spread evenly over its disc (a golden-angle spiral) and turned
// by an angle of the pixel's own, so that neighbouring pixels gather between each other's taps
// and a bright point spreads into a soft disc. Pixels at the focus depth come through as they are.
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

// The depth range of the scenes' cameras, defined when the program is built.
const float NEAR_PLANE = CAMERA_NEAR_PLANE;
const float FAR_PLANE = CAMERA_FAR_PLANE;
// Blur radius, in pixels, per unit of depth from the focus, and its largest value.
const float BLUR_PIXELS_PER_UNIT = 0.5;
const float MAX_BLUR_PIXELS = 6.0;
// Golden-angle spiral over the unit disc: tap i at radius sqrt((i + 0.5) / TAPS), angle i x 137.5
// degrees, so that every tap stands for the same part of the disc.
const int TAPS = 12;
const vec2 DISC[TAPS] = vec2[](
    vec2(0.204, 0.000), vec2(-0.261, 0.239), vec2(0.040, -0.455), vec2(0.329, 0.429), vec2(-0.603, -0.107),
    vec2(0.571, -0.363), vec2(-0.191, 0.711), vec2(-0.364, -0.702), vec2(0.791, 0.289), vec2(-0.822, 0.339),
    vec2(0.396, -0.847), vec2(0.293, 0.934));

vec2 HeatOffset(vec2 uv)
{
    float heat = texture(heatMaskTexSampler, uv).b;
    vec2 noiseUv = uv * vec2(aspectRatio, 1.0) * 2.0 + vec2(0.0, -time * 0.05);
    vec2 noise = texture(rndTexSampler, noiseUv).rg * 2.0 - 1.0;
    return noise * heat * effectScale * 0.0015;
}

float EyeDepth(float depth)
{
    return NEAR_PLANE * FAR_PLANE / (FAR_PLANE - clamp(depth, 0.0, 1.0) * (FAR_PLANE - NEAR_PLANE));
}

// An angle that changes from pixel to pixel with little structure.
float PixelAngle()
{
    return 6.2831853 * fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
}

void main()
{
    vec2 uv = texCoord + HeatOffset(texCoord);
    float depthFromFocus = abs(EyeDepth(texture(texSampler1, uv).r) - EyeDepth(focusDistance));
    float blur = min(BLUR_PIXELS_PER_UNIT * depthFromFocus, MAX_BLUR_PIXELS);
    // The disc's taps turned by the pixel's angle and scaled to its blur, in texture units. Every
    // pixel takes all taps (the rasteriser runs both sides of a branch), so at the focus depth they
    // all read the pixel itself.
    float angle = PixelAngle();
    mat2 spread = mat2(cos(angle), sin(angle), -sin(angle), cos(angle)) * blur;
    vec2 pixel = vec2(1.0 / width, 1.0 / height);
    vec4 sum = vec4(0.0);
    for (int i = 0; i < TAPS; ++i)
        sum += textureLod(texSampler0, uv + spread * DISC[i] * pixel, 0.0);
    fragColor = sum / float(TAPS);
}
