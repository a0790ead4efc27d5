// The lights a Blinn-Phong surface receives: each kind's arrays sized by the program
// (MAX_DIR_LIGHTS, MAX_POS_LIGHTS and MAX_SPOT_LIGHTS, defined when it is built), the shadow
// maps of the sun's and the two spot slots, and how many of each the lighting loops go through.

uniform vec3 ambientLightColor;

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
// 1 when the sun lights what lies outside its map (a model in the start room, beyond the sun's
// box); otherwise a point outside the map is in shade.
uniform int dirLightShadowLitBeyond;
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
// from the uniforms. A variant with the sun's slot still reads its "Enabled" uniform, so a group
// the sun lights in full draws with the same program as the shadowed ones.
#ifdef NUM_DIR_LIGHTS
#define DIR_LIGHT_COUNT NUM_DIR_LIGHTS
#define POS_LIGHT_COUNT NUM_POS_LIGHTS
#define SPOT_LIGHT_COUNT NUM_SPOT_LIGHTS
#define DIR_SHADOW_ON (DIR_SHADOW_ENABLED == 1 && dirLightShadowEnabled == 1)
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
#define DIR_SHADOW_BEYOND_LIT (dirLightShadowLitBeyond == 1)
