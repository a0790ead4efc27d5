#version 150

// A window pane: the mirror image weighted by the reflect factor, plus the specular highlights
// of the lights (light positions and directions in view space).
uniform sampler2D texSampler0;
uniform vec3 ambientLightColor;
uniform vec4 matSpecularColor;
uniform float shininess;
uniform float matReflectFactor;

uniform uint numDirLights;
uniform vec3 dirLightDirection[8];
uniform vec3 dirLightSpecularColor[8];

uniform uint numPosLights;
uniform vec3 posLightPosition[8];
uniform vec3 posLightSpecularColor[8];
uniform float posLightLinearAttenuation[8];
uniform float posLightQuadraticAttenuation[8];

uniform uint numSpotLights;
uniform vec3 spotLightPosition[8];
uniform vec3 spotLightSpecularColor[8];
uniform float spotLightLinearAttenuation[8];
uniform float spotLightQuadraticAttenuation[8];
uniform vec3 spotLightDirection[8];
uniform float spotLightCosCutoff[8];
uniform float spotLightCosCutoffWidth[8];

in vec4 clipPosition;
in vec3 viewPosition;
in vec3 viewNormal;

out vec4 fragColor;

float Specular(vec3 n, vec3 toLight, vec3 toEye)
{
    return pow(max(dot(n, normalize(toLight + toEye)), 0.0), shininess);
}

void main()
{
    vec3 n = normalize(viewNormal);
    vec3 toEye = normalize(-viewPosition);
    vec3 specular = vec3(0.0);
    for (uint i = 0u; i < numDirLights; ++i)
        specular += dirLightSpecularColor[i] * Specular(n, -dirLightDirection[i], toEye);
    for (uint i = 0u; i < numPosLights; ++i)
    {
        vec3 toLight = posLightPosition[i] - viewPosition;
        float d = length(toLight);
        float attenuation = 1.0 / (1.0 + posLightLinearAttenuation[i] * d + posLightQuadraticAttenuation[i] * d * d);
        specular += posLightSpecularColor[i] * Specular(n, toLight / d, toEye) * attenuation;
    }
    for (uint i = 0u; i < numSpotLights; ++i)
    {
        vec3 toLight = spotLightPosition[i] - viewPosition;
        float d = length(toLight);
        float attenuation = 1.0 / (1.0 + spotLightLinearAttenuation[i] * d + spotLightQuadraticAttenuation[i] * d * d);
        float cone = smoothstep(spotLightCosCutoff[i], spotLightCosCutoff[i] + spotLightCosCutoffWidth[i],
                                dot(-toLight / d, normalize(spotLightDirection[i])));
        specular += spotLightSpecularColor[i] * Specular(n, toLight / d, toEye) * attenuation * cone;
    }
    vec2 uv = clipPosition.xy / clipPosition.w * 0.5 + 0.5;
    vec3 mirror = texture(texSampler0, uv).rgb * matReflectFactor;
    vec3 colour = mirror + ambientLightColor * matSpecularColor.rgb * 0.1 + specular * matSpecularColor.rgb;
    fragColor = vec4(colour, clamp(matReflectFactor + dot(specular, vec3(0.333)), 0.0, 1.0));
}
