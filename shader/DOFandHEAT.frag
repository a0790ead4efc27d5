#version 150

// Depth of field with heat shimmer, as a lens blurs: a pixel's blur radius grows with the
// difference between its inverse depth and the focus point's, |1/z - 1/zFocus| with z the eye
// depth read back from the depth buffer, up to MAX_BLUR_PIXELS. Focused near, the camera keeps
// what stands a unit or two from the focus sharp and blurs the distance; focused far out, it keeps
// the distance sharp (the sky, at the far depth, stands infinitely far).
//
// The blur gathers over each 2 x 2 block of pixels: every pixel reads 8 taps, scaled by its own
// radius, and takes half its colour from them and a quarter from each of its row's and its
// column's neighbour in the block, whose sums it reads through the derivatives. Its own taps
// stand about a point half a pixel beyond it (away from the block's centre), so the 24 taps it
// weighs are centred on it; its neighbours' are its own mirrored, so the 32 of a block form one
// pattern, the same everywhere: a thin bright line spreads into an even band (no turn of the
// taps from pixel to pixel, no grain), and a point into a filled disc. A tap on something nearer
// than the pixel counts only where that nearer thing's own blur reaches the pixel: a sharp object
// keeps its outline over a blurred background, without a fringe of its colour about it. Pixels
// whose blur is within a pixel keep their own colour.
uniform sampler2D texSampler0;       // scene colour
uniform sampler2D texSampler1;       // scene depth
uniform sampler2D rndTexSampler;     // distortion noise
uniform sampler2D heatMaskTexSampler;
uniform float focusDistance;
// The lens: blur radius in pixels per unit of inverse depth (pixels x units), the scene's camera's.
uniform float lensPixels;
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
const float MAX_BLUR_PIXELS = 6.0;
// The 8 taps of a pixel over the unit disc, found by a search: with the mirror images its block's
// neighbours read, a thin line spreads into a band each of whose rows holds within a sixth of what
// an even disc would give it, along either axis, and the 32 taps of a block stand at least 0.23
// apart.
const int TAPS = 8;
const vec2 DISC[TAPS] = vec2[](vec2(-0.116, -0.118), vec2(0.129, 0.350), vec2(0.509, 0.126), vec2(0.302, -0.534),
                               vec2(-0.278, -0.846), vec2(-0.844, -0.317), vec2(-0.502, 0.795), vec2(0.800, 0.544));

vec2 HeatOffset(vec2 uv)
{
    float heat = texture(heatMaskTexSampler, uv).b;
    vec2 noiseUv = uv * vec2(aspectRatio, 1.0) * 2.0 + vec2(0.0, -time * 0.05);
    vec2 noise = texture(rndTexSampler, noiseUv).rg * 2.0 - 1.0;
    return noise * heat * effectScale * 0.0015;
}

// 1/z, which is linear in the depth-buffer value; the far value (nothing drawn, or the sky) is
// infinitely far.
float InverseDepth(float depth)
{
    return depth >= 1.0 ? 0.0 : 1.0 / NEAR_PLANE - max(depth, 0.0) * (1.0 / NEAR_PLANE - 1.0 / FAR_PLANE);
}

float BlurRadius(float inverseDepth, float focusInverseDepth)
{
    return min(lensPixels * abs(inverseDepth - focusInverseDepth), MAX_BLUR_PIXELS);
}

void main()
{
    vec2 heat = HeatOffset(texCoord);
    vec2 uv = texCoord + heat;
    vec2 pixel = 1.0 / vec2(width, height);
    // The taps read the depth texel they fall in, unfiltered.
    vec2 depthSize = vec2(textureSize(texSampler1, 0));
    vec4 own = textureLod(texSampler0, uv, 0.0);
    float focusInverse = InverseDepth(focusDistance);
    float ownInverse = InverseDepth(texture(texSampler1, uv).r);
    float blur = BlurRadius(ownInverse, focusInverse);

    // From the block's centre towards the pixel, (+-1, +-1).
    vec2 outward = 2.0 * step(0.5, fract(gl_FragCoord.xy * 0.5)) - 1.0;
    // A pixel within a pixel of blur adds nothing to its block. Every pixel reads all taps all
    // the same: the derivatives need the whole block to run them.
    float takes = step(1.0, blur);
    vec4 sum = vec4(0.0);
    for (int k = 0; k < TAPS; ++k)
    {
        // From the pixel, in pixels.
        vec2 offset = 0.5 * outward + DISC[k] * outward * blur;
        vec2 at = uv + offset * pixel;
        vec3 colour = textureLod(texSampler0, at, 0.0).rgb;
        float tapInverse =
            InverseDepth(texelFetch(texSampler1, ivec2(clamp(at * depthSize, vec2(0.0), depthSize - 1.0)), 0).r);
        // As far or farther counts; nearer only where its own blur reaches the pixel.
        float reach = BlurRadius(tapInverse, focusInverse);
        float counts = max(step(tapInverse, ownInverse), step(dot(offset, offset), reach * reach));
        sum += vec4(colour, 1.0) * (counts * takes);
    }
    // The neighbours' sums, from the differences across the block's row and column.
    vec4 rowNeighbour = sum - outward.x * dFdx(sum);
    vec4 columnNeighbour = sum - outward.y * dFdy(sum);
    vec4 gathered = 0.5 * sum + 0.25 * (rowNeighbour + columnNeighbour);

    vec3 blurred = gathered.a > 0.0 ? gathered.rgb / gathered.a : own.rgb;
    // From a pixel of blur to two the sharp picture gives way to the gathered one.
    fragColor = vec4(mix(own.rgb, blurred, clamp(blur - 1.0, 0.0, 1.0)), own.a);
}
