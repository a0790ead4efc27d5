// A textured Blinn-Phong surface whose normal comes from a tangent-space normal map, lit in world
// space: the fragment stage's inputs, material and main, after the lights and their lighting.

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
uniform vec3 emissiveLightColor;
uniform vec4 matDiffuseColor;
uniform vec4 matSpecularColor;
uniform sampler2D texSampler0;
uniform sampler2D texSampler1;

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
