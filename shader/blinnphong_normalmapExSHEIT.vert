#version 150 core

// Blinn-Phong with a tangent-space normal map, static meshes, reduced program:
// lighting happens in world space.

in vec3 vertexPosition;
in vec2 vertexTexCoord;
in vec3 vertexNormal;

in vec3 vertexTangent;
in vec3 vertexBitangent;

uniform mat4 pvmtMatrix;
uniform mat4 mtMatrix;
uniform mat3 mtNormalMatrix;
uniform mat4 dirLightTextureModelMatrix;
uniform mat4 spotLightTextureModelMatrix0;
uniform mat4 spotLightTextureModelMatrix1;

out vec3 vsPosition;
out vec3 vsNormal;
out vec3 vsTangent;
out vec3 vsBitangent;
out vec2 vsTexCoord;
out vec4 vsDirShadowCoord;
out vec4 vsSpotShadowCoord0;
out vec4 vsSpotShadowCoord1;

void main()
{
    vec4 position = vec4(vertexPosition, 1.0);
    vec3 normal = vertexNormal;
    vec3 tangent = vertexTangent;
    vec3 bitangent = vertexBitangent;
    vsPosition = (mtMatrix * position).xyz;
    vsNormal = mtNormalMatrix * normal;
    // Tangents follow the surface, so they transform with the model matrix itself.
    vsTangent = mat3(mtMatrix) * tangent;
    vsBitangent = mat3(mtMatrix) * bitangent;
    vsTexCoord = vertexTexCoord;
    vsDirShadowCoord = dirLightTextureModelMatrix * position;
    vsSpotShadowCoord0 = spotLightTextureModelMatrix0 * position;
    vsSpotShadowCoord1 = spotLightTextureModelMatrix1 * position;
    gl_Position = pvmtMatrix * position;
}
