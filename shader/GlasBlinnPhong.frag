#version 150 core

// Glass: Blinn-Phong lights and shadows, plus the environment of a cube map seen through
// (refracted) and on (reflected) the surface, weighted by a Fresnel term with exponent fPower.
// The lights, the shadow lookup and Lighting are the Blinn-Phong surfaces' shared sources, which
// the catalogue joins in before this text with this program's light arrays.

in vec3 vsViewPosition;
in vec3 vsViewNormal;
in vec3 vsWorldPosition;
in vec3 vsWorldNormal;
in vec4 vsDirShadowCoord;
in vec4 vsSpotShadowCoord0;
in vec4 vsSpotShadowCoord1;

out vec4 fragColor;

uniform vec3 cameraPosWS;
uniform samplerCube cubeTexSampler;
uniform vec4 matDiffuseColor;
uniform vec4 matSpecularColor;
uniform float fPower;
// Share of the reflection in the environment term.
uniform float matReflectFactor;
// Index of refraction of the glass; 0 (or less) means no bending.
uniform float matRefractFactor;

void main()
{
    vec3 normal = normalize(vsViewNormal);
    vec3 worldNormal = normalize(vsWorldNormal);
    if (!gl_FrontFacing)
    {
        normal = -normal;
        worldNormal = -worldNormal;
    }
    vec3 diffuse;
    vec3 specular;
    Lighting(vsViewPosition, normal, normalize(-vsViewPosition), vsDirShadowCoord, vsSpotShadowCoord0,
             vsSpotShadowCoord1, 0.0005, diffuse, specular);

    vec3 incident = normalize(vsWorldPosition - cameraPosWS);
    vec3 reflected = reflect(incident, worldNormal);
    vec3 refracted = matRefractFactor > 0.0 ? refract(incident, worldNormal, 1.0 / matRefractFactor) : incident;
    if (dot(refracted, refracted) == 0.0)
        refracted = reflected; // total internal reflection
    float cosTheta = clamp(dot(-incident, worldNormal), 0.0, 1.0);
    float fresnel = clamp(0.04 + 0.96 * pow(1.0 - cosTheta, max(fPower, 0.0)), 0.0, 1.0);
    float reflectShare = clamp(fresnel * matReflectFactor, 0.0, 1.0);
    vec3 environment = mix(texture(cubeTexSampler, refracted).rgb, texture(cubeTexSampler, reflected).rgb,
                           reflectShare);

    // The lit surface adds to the environment rather than hiding it: the catalogue's materials
    // all carry diffuse alpha 1, so weighting by it would leave glass without its environment.
    // Like the reflection, it shows where the glass is seen at a grazing angle; looked at
    // straight on, a clear glass (a white jar lit by a spot) stays clear.
    vec3 surface = matDiffuseColor.rgb * (ambientLightColor + diffuse) * reflectShare;
    vec3 color = environment + surface + specular * matSpecularColor.rgb;
    fragColor = vec4(color, clamp(max(matDiffuseColor.a, reflectShare), 0.0, 1.0));
}
