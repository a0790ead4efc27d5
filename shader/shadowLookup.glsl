// Shadow lookups of the sun's and the spot slots' maps: filtered comparisons on a rotated grid,
// soft edges from the blockers' distance, and what a point outside a map gets.

// Kernels of filtered comparisons: each lookup of a comparison sampler with linear filtering
// already averages the 2x2 texels around it (a tent of per-axis variance 1/6 texel^2), so a few
// taps on a rotated grid give a smooth edge. The taps sit at distinct rows and columns, which
// keeps edges along the map's axes from stepping.
const vec2 TAPS4[4] = vec2[](vec2(-0.25, -0.75), vec2(0.75, -0.25), vec2(0.25, 0.75), vec2(-0.75, 0.25));
const float TAPS4_VARIANCE = 0.3125;
const vec2 TAPS8[8] = vec2[](vec2(0.125, 0.625), vec2(0.625, -0.125), vec2(-0.125, -0.625), vec2(-0.625, 0.125),
                             vec2(0.875, 0.375), vec2(0.375, -0.875), vec2(-0.875, -0.375), vec2(-0.375, 0.875));
const float TAPS8_VARIANCE = 0.328125;
// Per-axis variance of the soft edge for a kernel of radius 1 (texel units), and of one
// filtered comparison.
const float KERNEL_VARIANCE = 0.427;
const float BILINEAR_VARIANCE = 1.0 / 6.0;

// Distance by which a tap set of the given variance is scaled so that, with the bilinear
// average of each tap, the edge is as wide as a kernel of radius.
float TapSpread(float radius, float tapVariance)
{
    return sqrt(max(KERNEL_VARIANCE * radius * radius - BILINEAR_VARIANCE, 0.0) / tapVariance);
}

// Fraction of the kernel around coord that sees the light: percentage-closer filtering with
// filtered comparisons against coord.z - bias.
float ShadowPCF(sampler2DShadow map, vec3 coord, vec2 texel, float radius, float bias)
{
    float reference = coord.z - bias;
    float lit = 0.0;
    if (radius <= 2.0)
    {
        vec2 spread = texel * TapSpread(radius, TAPS4_VARIANCE);
        for (int i = 0; i < 4; ++i)
            lit += textureLod(map, vec3(coord.xy + TAPS4[i] * spread, reference), 0.0);
        return lit * 0.25;
    }
    vec2 spread = texel * TapSpread(radius, TAPS8_VARIANCE);
    for (int i = 0; i < 8; ++i)
        lit += textureLod(map, vec3(coord.xy + TAPS8[i] * spread, reference), 0.0);
    return lit * 0.125;
}

// Near and far plane of each spot slot's shadow camera, with which map depths are turned back
// into distances from the light.
uniform vec2 spotLightShadow0NearFar;
uniform vec2 spotLightShadow1NearFar;
// Light source size in shadow-map texels at unit blocker distance ratio, and the search area.
const float PCSS_LIGHT_SIZE = 24.0;
const float PCSS_SEARCH_RADIUS = 5.0;
const float PCSS_MAX_RADIUS = 10.0;

float LinearSpotDepth(float depth, vec2 nearFar)
{
    float z = depth * 2.0 - 1.0;
    return 2.0 * nearFar.x * nearFar.y / (nearFar.y + nearFar.x - z * (nearFar.y - nearFar.x));
}

// Percentage-closer soft shadows: the average depth of the blockers found around the point (read
// as raw depth from depthMap) sets the penumbra width, which the filtering of map then uses
// (contact shadows stay hard).
float ShadowPCSS(sampler2DShadow map, sampler2D depthMap, vec3 coord, vec2 texel, float bias, vec2 nearFar)
{
    float reference = coord.z - bias;
    vec2 spread = texel * sqrt(KERNEL_VARIANCE / TAPS8_VARIANCE) * PCSS_SEARCH_RADIUS;
    float blockerSum = 0.0;
    float blockers = 0.0;
    for (int i = 0; i < 8; ++i)
    {
        float depth = textureLod(depthMap, coord.xy + TAPS8[i] * spread, 0.0).r;
        if (depth < reference)
        {
            blockerSum += depth;
            blockers += 1.0;
        }
    }
    if (blockers == 0.0)
        return 1.0;
    float receiver = LinearSpotDepth(coord.z, nearFar);
    float blocker = LinearSpotDepth(blockerSum / blockers, nearFar);
    float radius = clamp((receiver - blocker) / blocker * PCSS_LIGHT_SIZE, 1.0, PCSS_MAX_RADIUS);
    return ShadowPCF(map, coord, texel, radius, bias);
}

// The sun's map covers all that the sun lets into the hallway, so a point outside it (beside it or
// beyond its far plane) is in shade, unless the draw lights what lies beyond the sun's box (a
// model in the start room there, lit as the room is); a spotlight's map covers its cone, and what
// lies outside is lit.
const float SUN_OUTSIDE_MAP = 0.0;
const float SUN_BEYOND_BOX_LIT = 1.0;
const float SPOT_OUTSIDE_MAP = 1.0;

// A slot's shadow coordinates divided through; false for points outside the map or behind the
// light.
bool InShadowMap(vec4 shadowCoord, out vec3 coord)
{
    coord = vec3(0.0);
    if (shadowCoord.w <= 0.0)
        return false;
    coord = shadowCoord.xyz / shadowCoord.w;
    return coord.x >= 0.0 && coord.x <= 1.0 && coord.y >= 0.0 && coord.y <= 1.0 && coord.z <= 1.0;
}

// Shadow factor of one slot with a kernel of the same size everywhere (uniform soft edge);
// outside is the factor of a point outside the map.
float ShadowFactor(sampler2DShadow map, vec4 shadowCoord, vec2 texel, float bias, float outside)
{
    vec3 coord;
    return InShadowMap(shadowCoord, coord) ? ShadowPCF(map, coord, texel, 1.5, bias) : outside;
}

// Shadow factor of one slot whose soft edge widens with the distance between blocker and receiver.
float SoftShadowFactor(sampler2DShadow map, sampler2D depthMap, vec4 shadowCoord, vec2 texel, float bias,
                       vec2 nearFar)
{
    vec3 coord;
    return InShadowMap(shadowCoord, coord) ? ShadowPCSS(map, depthMap, coord, texel, bias, nearFar) : SPOT_OUTSIDE_MAP;
}
