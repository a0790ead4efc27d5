#version 150 core

// Lit cube-map capture: Blinn-Phong in the view space of the scene camera, radial depth.
// The lights, the shadow lookup and Lighting are the Blinn-Phong surfaces' shared sources, which
// the catalogue joins in before this text with this program's light arrays.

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

uniform vec3 emissiveLightColor;
uniform vec4 matDiffuseColor;
uniform vec4 matSpecularColor;
uniform sampler2D texSampler0;
uniform vec4 color;
uniform vec4 lightPos;
uniform vec2 nearFar;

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
