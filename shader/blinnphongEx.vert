#version 150 core

// Blinn-Phong, static meshes, reduced program: lighting happens in view space.

in vec3 vertexPosition;
in vec2 vertexTexCoord;
in vec3 vertexNormal;

uniform mat4 pvmtMatrix;
uniform mat4 vmtMatrix;
uniform mat3 normalMatrix;
uniform mat4 dirLightTextureModelMatrix;
uniform mat4 spotLightTextureModelMatrix0;
uniform mat4 spotLightTextureModelMatrix1;

out vec3 vsPosition;
out vec3 vsNormal;
out vec2 vsTexCoord;
out vec4 vsDirShadowCoord;
out vec4 vsSpotShadowCoord0;
out vec4 vsSpotShadowCoord1;

void main()
{
    vec4 position = vec4(vertexPosition, 1.0);
    vec3 normal = vertexNormal;
    vsPosition = (vmtMatrix * position).xyz;
    vsNormal = normalMatrix * normal;
    vsTexCoord = vertexTexCoord;
    vsDirShadowCoord = dirLightTextureModelMatrix * position;
    vsSpotShadowCoord0 = spotLightTextureModelMatrix0 * position;
    vsSpotShadowCoord1 = spotLightTextureModelMatrix1 * position;
    gl_Position = pvmtMatrix * position;
}
