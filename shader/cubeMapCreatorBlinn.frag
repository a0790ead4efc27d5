#version 150 core

// Lit cube-map capture: Blinn-Phong in the view space of the scene camera, radial depth.

in vec3 gsWorldPosition;
in vec3 gsViewPosition;
in vec3 gsViewNormal;
in vec3 gsViewEye;
in vec2 gsTexCoord;
in vec4 gsDirShadowCoord;
in vec4 gsSpotShadowCoord0;
in vec4 gsSpotShadowCoord1;
in float gsMainClipW;

out vec4 fragColor;

uniform vec3 ambientLightColor;
uniform vec3 emissiveLightColor;
uniform vec4 matDiffuseColor;
uniform vec4 matSpecularColor;
uniform float shininess;
uniform sampler2D texSampler0;
uniform vec4 color;
uniform vec4 lightPos;
uniform vec2 nearFar;

const int MAX_DIR_LIGHTS = 2;
const int MAX_POS_LIGHTS = 8;
const int MAX_SPOT_LIGHTS = 8;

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

uniform sampler2D dirLightShadowSampler;
uniform int dirLightShadowEnabled;
uniform sampler2D spotLightShadow0Sampler;
uniform int spotLightShadow0Enabled;
uniform sampler2D spotLightShadow1Sampler;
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

const int SHADOW_TAPS = 16;
const vec2 POISSON_DISK[16] = vec2[](
    vec2(-0.94201624, -0.39906216), vec2(0.94558609, -0.76890725),
    vec2(-0.09418410, -0.92938870), vec2(0.34495938, 0.29387760),
    vec2(-0.91588581, 0.45771432), vec2(-0.81544232, -0.87912464),
    vec2(-0.38277543, 0.27676845), vec2(0.97484398, 0.75648379),
    vec2(0.44323325, -0.97511554), vec2(0.53742981, -0.47373420),
    vec2(-0.26496911, -0.41893023), vec2(0.79197514, 0.19090188),
    vec2(-0.24188840, 0.99706507), vec2(-0.81409955, 0.91437590),
    vec2(0.19984126, 0.78641367), vec2(0.14383161, -0.14100790));

// Near and far plane of each spot slot's shadow camera, with which map depths are turned back
// into distances from the light.
uniform vec2 spotLightShadow0NearFar;
uniform vec2 spotLightShadow1NearFar;
// Light source size in shadow-map texels at unit blocker distance ratio, and the search area.
const float PCSS_LIGHT_SIZE = 24.0;
const float PCSS_SEARCH_RADIUS = 5.0;
const float PCSS_MAX_RADIUS = 10.0;

// Fraction of the taps around coord that see the light: percentage-closer filtering with a
// kernel of the same size everywhere (uniform soft edge).
float ShadowPCF(sampler2D map, vec3 coord, vec2 texel, float radius, float bias)
{
    float lit = 0.0;
    for (int i = 0; i < SHADOW_TAPS; ++i)
    {
        float depth = textureLod(map, coord.xy + POISSON_DISK[i] * texel * radius, 0.0).r;
        lit += (coord.z - bias <= depth) ? 1.0 : 0.0;
    }
    return lit / float(SHADOW_TAPS);
}

float LinearSpotDepth(float depth, vec2 nearFar)
{
    float z = depth * 2.0 - 1.0;
    return 2.0 * nearFar.x * nearFar.y / (nearFar.y + nearFar.x - z * (nearFar.y - nearFar.x));
}

// Percentage-closer soft shadows: the average depth of the blockers found around the point sets
// the penumbra width, which the PCF kernel then uses (contact shadows stay hard).
float ShadowPCSS(sampler2D map, vec3 coord, vec2 texel, float bias, vec2 nearFar)
{
    float blockerSum = 0.0;
    float blockers = 0.0;
    for (int i = 0; i < SHADOW_TAPS; ++i)
    {
        float depth = textureLod(map, coord.xy + POISSON_DISK[i] * texel * PCSS_SEARCH_RADIUS, 0.0).r;
        if (depth < coord.z - bias)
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

// Shadow factor of one slot for a point given in the slot's texture coordinates; points outside
// the map or behind the light are lit.
float ShadowFactor(sampler2D map, vec4 shadowCoord, vec2 texel, float bias, bool soft, vec2 nearFar)
{
    if (shadowCoord.w <= 0.0)
        return 1.0;
    vec3 coord = shadowCoord.xyz / shadowCoord.w;
    if (coord.x < 0.0 || coord.x > 1.0 || coord.y < 0.0 || coord.y > 1.0 || coord.z > 1.0)
        return 1.0;
    return soft ? ShadowPCSS(map, coord, texel, bias, nearFar) : ShadowPCF(map, coord, texel, 1.5, bias);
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
            shadow = ShadowFactor(dirLightShadowSampler, dirShadowCoord, pixelSize, bias * (1.0 + 4.0 * slope), false,
                                  vec2(0.0));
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
                strength *= ShadowFactor(spotLightShadow0Sampler, spotShadowCoord0, pixelSize1, bias, true,
                                         spotLightShadow0NearFar);
            else if (i == 1 && SPOT_SHADOW1_ON)
                strength *= ShadowFactor(spotLightShadow1Sampler, spotShadowCoord1, pixelSize2, bias, true,
                                         spotLightShadow1NearFar);
        }
        AddLight(toLight, spotLightDiffuseColor[i], spotLightSpecularColor[i], strength, normal, toEye, diffuse, specular);
    }
}

// Depth is the distance from the cube centre, so it is the same along a direction whichever
// face sees it.
float RadialDepth(vec3 worldPosition)
{
    return clamp((length(worldPosition - lightPos.xyz) - nearFar.x) / (nearFar.y - nearFar.x), 0.0, 1.0);
}

void main()
{
    vec4 texel = texture(texSampler0, gsTexCoord) * color;
    vec3 normal = normalize(gsViewNormal);
    if (!gl_FrontFacing)
        normal = -normal;
    vec3 toEye = normalize(gsViewEye - gsViewPosition);
    vec3 diffuse;
    vec3 specular;
    Lighting(gsViewPosition, normal, toEye, gsDirShadowCoord, gsSpotShadowCoord0, gsSpotShadowCoord1, 0.0005,
             diffuse, specular);
    if (gsMainClipW == 0.0 && gsViewPosition == vec3(0.0))
        diffuse = vec3(0.0);
    vec3 lit = texel.rgb * (ambientLightColor + diffuse * matDiffuseColor.rgb) + emissiveLightColor
             + specular * matSpecularColor.rgb;
    fragColor = vec4(lit, texel.a);
    gl_FragDepth = RadialDepth(gsWorldPosition);
}
