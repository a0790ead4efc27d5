#version 150 core

// Blinn-Phong with a tangent-space normal map, lit in world space (reduced program).

in vec3 vsPosition;
in vec3 vsNormal;
in vec3 vsTangent;
in vec3 vsBitangent;
in vec2 vsTexCoord;
in vec4 vsDirShadowCoord;
in vec4 vsSpotShadowCoord0;
in vec4 vsSpotShadowCoord1;

out vec4 fragColor;

uniform vec3 eyePosWS;
uniform vec3 ambientLightColor;
uniform vec3 emissiveLightColor;
uniform vec4 matDiffuseColor;
uniform vec4 matSpecularColor;
uniform float shininess;
uniform sampler2D texSampler0;
uniform sampler2D texSampler1;

const int MAX_DIR_LIGHTS = 1;
const int MAX_POS_LIGHTS = 3;
const int MAX_SPOT_LIGHTS = 3;

uniform uint numDirLights;
uniform vec3 dirLightDirection[MAX_DIR_LIGHTS];
uniform vec3 dirLightDiffuseColor[MAX_DIR_LIGHTS];
uniform vec3 dirLightSpecularColor[MAX_DIR_LIGHTS];

uniform uint numPosLights;
uniform vec3 posLightPosition[MAX_POS_LIGHTS];
uniform vec3 posLightDiffuseColor[MAX_POS_LIGHTS];
uniform vec3 posLightSpecularColor[MAX_POS_LIGHTS];
uniform float posLightLinearAttenuation[MAX_POS_LIGHTS];
uniform float posLightQuadraticAttenuation[MAX_POS_LIGHTS];

uniform uint numSpotLights;
uniform vec3 spotLightPosition[MAX_SPOT_LIGHTS];
uniform vec3 spotLightDiffuseColor[MAX_SPOT_LIGHTS];
uniform vec3 spotLightSpecularColor[MAX_SPOT_LIGHTS];
uniform float spotLightLinearAttenuation[MAX_SPOT_LIGHTS];
uniform float spotLightQuadraticAttenuation[MAX_SPOT_LIGHTS];
uniform vec3 spotLightDirection[MAX_SPOT_LIGHTS];
uniform float spotLightCosCutoff[MAX_SPOT_LIGHTS];
uniform float spotLightCosCutoffWidth[MAX_SPOT_LIGHTS];

// Shadow maps read through comparison samplers (filtered depth comparisons); the spot slots'
// maps are also bound as raw depth for the soft-shadow blocker search.
uniform sampler2DShadow dirLightShadowSampler;
uniform int dirLightShadowEnabled;
uniform sampler2DShadow spotLightShadow0Sampler;
uniform sampler2D spotLightShadow0DepthSampler;
uniform int spotLightShadow0Enabled;
uniform sampler2DShadow spotLightShadow1Sampler;
uniform sampler2D spotLightShadow1DepthSampler;
uniform int spotLightShadow1Enabled;
// Texel size of each shadow map (the slots may differ in size).
uniform vec2 pixelSize;
uniform vec2 pixelSize1;
uniform vec2 pixelSize2;

// A light variant of the program fixes the light counts and the shadow slots in use when it is
// compiled (NUM_DIR_LIGHTS and the rest defined after the version line); without them they come
// from the uniforms.
#ifdef NUM_DIR_LIGHTS
#define DIR_LIGHT_COUNT NUM_DIR_LIGHTS
#define POS_LIGHT_COUNT NUM_POS_LIGHTS
#define SPOT_LIGHT_COUNT NUM_SPOT_LIGHTS
#define DIR_SHADOW_ON (DIR_SHADOW_ENABLED == 1)
#define SPOT_SHADOW0_ON (SPOT_SHADOW0_ENABLED == 1)
#define SPOT_SHADOW1_ON (SPOT_SHADOW1_ENABLED == 1)
#else
#define DIR_LIGHT_COUNT min(int(numDirLights), MAX_DIR_LIGHTS)
#define POS_LIGHT_COUNT min(int(numPosLights), MAX_POS_LIGHTS)
#define SPOT_LIGHT_COUNT min(int(numSpotLights), MAX_SPOT_LIGHTS)
#define DIR_SHADOW_ON (dirLightShadowEnabled == 1)
#define SPOT_SHADOW0_ON (spotLightShadow0Enabled == 1)
#define SPOT_SHADOW1_ON (spotLightShadow1Enabled == 1)
#endif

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

// The sun's map covers all that the sun lights, so a point outside it (beside it or beyond its
// far plane) is in shade; a spotlight's map covers its cone, and what lies outside is lit.
const float SUN_OUTSIDE_MAP = 0.0;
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

// Blinn-Phong terms of one light arriving from direction toLight (unit) with the given strength.
void AddLight(vec3 toLight, vec3 diffuseColor, vec3 specularColor, float strength, vec3 normal, vec3 toEye,
              inout vec3 diffuse, inout vec3 specular)
{
    float nDotL = dot(normal, toLight);
    if (nDotL <= 0.0 || strength <= 0.0)
        return;
    diffuse += diffuseColor * nDotL * strength;
    vec3 halfway = normalize(toLight + toEye);
    float nDotH = max(dot(normal, halfway), 0.0);
    specular += specularColor * pow(nDotH, max(shininess, 1.0)) * strength;
}

float Attenuation(float distance, float linear, float quadratic)
{
    return 1.0 / (1.0 + linear * distance + quadratic * distance * distance);
}

// 1 inside the cone, 0 outside, with a smooth edge of cosCutoffWidth (cosine units) inside it.
float SpotCone(vec3 fromLight, vec3 spotDirection, float cosCutoff, float cosCutoffWidth)
{
    float cosAngle = dot(fromLight, normalize(spotDirection));
    if (cosCutoffWidth <= 0.0)
        return cosAngle >= cosCutoff ? 1.0 : 0.0;
    return smoothstep(cosCutoff, cosCutoff + cosCutoffWidth, cosAngle);
}

// Sums every light's diffuse and specular contribution at a point (all vectors in one space).
void Lighting(vec3 position, vec3 normal, vec3 toEye, vec4 dirShadowCoord, vec4 spotShadowCoord0,
              vec4 spotShadowCoord1, float bias, out vec3 diffuse, out vec3 specular)
{
    diffuse = vec3(0.0);
    specular = vec3(0.0);
    float facing = 0.0;

    int dirCount = DIR_LIGHT_COUNT;
    for (int i = 0; i < dirCount; ++i)
    {
        vec3 toLight = normalize(-dirLightDirection[i]);
        float shadow = 1.0;
        if (i == 0 && DIR_SHADOW_ON)
        {
            float slope = clamp(1.0 - dot(normal, toLight), 0.0, 1.0);
            shadow = ShadowFactor(dirLightShadowSampler, dirShadowCoord, pixelSize, bias * (1.0 + 4.0 * slope),
                                  SUN_OUTSIDE_MAP);
        }
        AddLight(toLight, dirLightDiffuseColor[i], dirLightSpecularColor[i], shadow, normal, toEye, diffuse, specular);
    }

    int posCount = POS_LIGHT_COUNT;
    for (int i = 0; i < posCount; ++i)
    {
        vec3 offset = posLightPosition[i] - position;
        float distance = length(offset);
        float strength = Attenuation(distance, posLightLinearAttenuation[i], posLightQuadraticAttenuation[i]);
        AddLight(offset / max(distance, 1.0e-6), posLightDiffuseColor[i], posLightSpecularColor[i], strength,
                 normal, toEye, diffuse, specular);
    }

    int spotCount = SPOT_LIGHT_COUNT;
    for (int i = 0; i < spotCount; ++i)
    {
        vec3 offset = spotLightPosition[i] - position;
        float distance = length(offset);
        vec3 toLight = offset / max(distance, 1.0e-6);
        float strength = Attenuation(distance, spotLightLinearAttenuation[i], spotLightQuadraticAttenuation[i])
                       * SpotCone(-toLight, spotLightDirection[i], spotLightCosCutoff[i], spotLightCosCutoffWidth[i]);
        if (strength > 0.0)
        {
            if (i == 0 && SPOT_SHADOW0_ON)
                strength *= ShadowFactor(spotLightShadow0Sampler, spotShadowCoord0, pixelSize1, bias, SPOT_OUTSIDE_MAP);
            else if (i == 1 && SPOT_SHADOW1_ON)
                strength *= ShadowFactor(spotLightShadow1Sampler, spotShadowCoord1, pixelSize2, bias, SPOT_OUTSIDE_MAP);
        }
        AddLight(toLight, spotLightDiffuseColor[i], spotLightSpecularColor[i], strength, normal, toEye, diffuse, specular);
    }
}

void main()
{
    vec4 texel = texture(texSampler0, vsTexCoord);
    // Re-orthogonalise the interpolated frame (Gram-Schmidt), keeping the bitangent's handedness.
    vec3 normal = normalize(vsNormal);
    vec3 tangent = normalize(vsTangent - normal * dot(normal, vsTangent));
    vec3 bitangent = cross(normal, tangent);
    if (dot(bitangent, vsBitangent) < 0.0)
        bitangent = -bitangent;
    vec3 mapped = texture(texSampler1, vsTexCoord).rgb * 2.0 - 1.0;
    normal = normalize(mat3(tangent, bitangent, normal) * mapped);
    if (!gl_FrontFacing)
        normal = -normal;
    vec3 toEye = normalize(eyePosWS - vsPosition);
    vec3 diffuse;
    vec3 specular;
    Lighting(vsPosition, normal, toEye, vsDirShadowCoord, vsSpotShadowCoord0, vsSpotShadowCoord1, 0.0005,
             diffuse, specular);
    vec3 color = texel.rgb * (ambientLightColor + diffuse * matDiffuseColor.rgb) + emissiveLightColor
               + specular * matSpecularColor.rgb;
    fragColor = vec4(color, texel.a);
}
