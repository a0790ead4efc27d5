// Lighting of particles, one colour a particle: the lights and shadow maps a particle program
// reads, and the sum of what reaches a point from every light.

// Texel size of each shadow slot's map: the scenes mix map sizes.
uniform vec2 pixelSize;
uniform vec2 pixelSize1;
uniform vec2 pixelSize2;
uniform mat4 dirLightTextureModelMatrix;
uniform mat4 spotLightTextureModelMatrix0;
uniform mat4 spotLightTextureModelMatrix1;
uniform vec3 ambientLightColor;
uniform vec3 emissiveLightColor;
uniform vec4 matDiffuseColor;

uniform uint numDirLights;
uniform vec3 dirLightDiffuseColor[8];

uniform uint numPosLights;
uniform vec3 posLightPosition[8];
uniform vec3 posLightDiffuseColor[8];
uniform float posLightLinearAttenuation[8];
uniform float posLightQuadraticAttenuation[8];

uniform uint numSpotLights;
uniform vec3 spotLightPosition[8];
uniform vec3 spotLightDiffuseColor[8];
uniform float spotLightLinearAttenuation[8];
uniform float spotLightQuadraticAttenuation[8];
uniform vec3 spotLightDirection[8];
uniform float spotLightCosCutoff[8];
uniform float spotLightCosCutoffWidth[8];

uniform sampler2D dirLightShadowSampler;
uniform int dirLightShadowEnabled;
uniform sampler2D spotLightShadow0Sampler;
uniform int spotLightShadow0Enabled;
uniform sampler2D spotLightShadow1Sampler;
uniform int spotLightShadow1Enabled;

// The sun's map covers all that the sun lights, so a point outside it (beside it or beyond its
// far plane) is in shade; a spotlight's map covers its cone, and what lies outside is lit.
const float SUN_OUTSIDE_MAP = 0.0;
const float SPOT_OUTSIDE_MAP = 1.0;

// The share of the taps around the world point that are lit in a shadow map (texture matrix:
// world to map coordinates): one tap for kernel radius 0, 3 x 3 texels for radius 1. outside is
// the factor of a point outside the map. In front of its near plane the comparison lights a
// point by itself.
float ShadowFactor(sampler2D map, mat4 textureMatrix, vec3 world, vec2 texel, int kernelRadius, float outside)
{
    vec4 coord = textureMatrix * vec4(world, 1.0);
    if (coord.w <= 0.0)
        return outside;
    vec3 p = coord.xyz / coord.w;
    if (any(lessThan(p.xy, vec2(0.0))) || any(greaterThan(p, vec3(1.0))))
        return outside;
    float lit = 0.0;
    for (int x = -kernelRadius; x <= kernelRadius; ++x)
        for (int y = -kernelRadius; y <= kernelRadius; ++y)
            lit += step(p.z - 0.002, textureLod(map, p.xy + vec2(x, y) * texel, 0.0).r);
    float side = float(2 * kernelRadius + 1);
    return lit / (side * side);
}

// A light variant of the program fixes the light counts when it is compiled (NUM_DIR_LIGHTS and
// the rest defined after the version line), and leaves out the shadow slots it has no map for;
// without them the counts come from the uniforms. A slot in use is still tested through its
// uniform: the lookup then compiles exactly as in the generic program.
#ifdef NUM_DIR_LIGHTS
#define DIR_LIGHT_COUNT NUM_DIR_LIGHTS
#define POS_LIGHT_COUNT NUM_POS_LIGHTS
#define SPOT_LIGHT_COUNT NUM_SPOT_LIGHTS
#define DIR_SHADOW_ON (DIR_SHADOW_ENABLED == 1 && dirLightShadowEnabled == 1)
#define SPOT_SHADOW0_ON (SPOT_SHADOW0_ENABLED == 1 && spotLightShadow0Enabled == 1)
#define SPOT_SHADOW1_ON (SPOT_SHADOW1_ENABLED == 1 && spotLightShadow1Enabled == 1)
#else
#define DIR_LIGHT_COUNT int(numDirLights)
#define POS_LIGHT_COUNT int(numPosLights)
#define SPOT_LIGHT_COUNT int(numSpotLights)
#define DIR_SHADOW_ON (dirLightShadowEnabled == 1)
#define SPOT_SHADOW0_ON (spotLightShadow0Enabled == 1)
#define SPOT_SHADOW1_ON (spotLightShadow1Enabled == 1)
#endif

// Lighting of a point without a surface normal: every light reaches it from all sides; the
// shadow lookups filter with a kernel of the given radius.
vec3 ParticleLight(vec3 world, int kernelRadius)
{
    vec3 light = ambientLightColor + emissiveLightColor;
    for (int i = 0; i < DIR_LIGHT_COUNT; ++i)
    {
        float shadow = (i == 0 && DIR_SHADOW_ON)
            ? ShadowFactor(dirLightShadowSampler, dirLightTextureModelMatrix, world, pixelSize, kernelRadius,
                           SUN_OUTSIDE_MAP) : 1.0;
        light += dirLightDiffuseColor[i] * matDiffuseColor.rgb * shadow;
    }
    for (int i = 0; i < POS_LIGHT_COUNT; ++i)
    {
        float d = distance(posLightPosition[i], world);
        float attenuation = 1.0 / (1.0 + posLightLinearAttenuation[i] * d + posLightQuadraticAttenuation[i] * d * d);
        light += posLightDiffuseColor[i] * matDiffuseColor.rgb * attenuation;
    }
    for (int i = 0; i < SPOT_LIGHT_COUNT; ++i)
    {
        vec3 fromLight = world - spotLightPosition[i];
        float d = length(fromLight);
        float attenuation = 1.0 / (1.0 + spotLightLinearAttenuation[i] * d + spotLightQuadraticAttenuation[i] * d * d);
        float cone = smoothstep(spotLightCosCutoff[i], spotLightCosCutoff[i] + spotLightCosCutoffWidth[i],
                                dot(fromLight / max(d, 1e-4), normalize(spotLightDirection[i])));
        float shadow = 1.0;
        if (i == 0 && SPOT_SHADOW0_ON)
            shadow = ShadowFactor(spotLightShadow0Sampler, spotLightTextureModelMatrix0, world, pixelSize1,
                                  kernelRadius, SPOT_OUTSIDE_MAP);
        else if (i == 1 && SPOT_SHADOW1_ON)
            shadow = ShadowFactor(spotLightShadow1Sampler, spotLightTextureModelMatrix1, world, pixelSize2,
                                  kernelRadius, SPOT_OUTSIDE_MAP);
        light += spotLightDiffuseColor[i] * matDiffuseColor.rgb * attenuation * cone * shadow;
    }
    return light;
}
