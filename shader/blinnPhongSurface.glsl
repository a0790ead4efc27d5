// A textured Blinn-Phong surface lit in view space: the fragment stage's inputs, material and main,
// after the lights and their lighting.

in vec3 vsPosition;
in vec3 vsNormal;
in vec2 vsTexCoord;
in vec4 vsDirShadowCoord;
in vec4 vsSpotShadowCoord0;
in vec4 vsSpotShadowCoord1;

out vec4 fragColor;

uniform vec3 emissiveLightColor;
uniform vec4 matDiffuseColor;
uniform vec4 matSpecularColor;
// Extra depth offset of the material's shadow lookups, in hundredths of the map's depth range.
uniform float shadowBias;
uniform sampler2D texSampler0;

void main()
{
    vec4 texel = texture(texSampler0, vsTexCoord);
    vec3 normal = normalize(vsNormal);
    if (!gl_FrontFacing)
        normal = -normal;
    vec3 toEye = normalize(-vsPosition);
    vec3 diffuse;
    vec3 specular;
    Lighting(vsPosition, normal, toEye, vsDirShadowCoord, vsSpotShadowCoord0, vsSpotShadowCoord1,
             0.0005 + 0.01 * shadowBias, diffuse, specular);
    vec3 color = texel.rgb * (ambientLightColor + diffuse * matDiffuseColor.rgb) + emissiveLightColor
               + specular * matSpecularColor.rgb;
    fragColor = vec4(color, texel.a);
}
