#version 150 core

// Blinn-Phong with a tangent-space normal map, skinned meshes:
// lighting happens in world space.

#ifdef PRESKINNED
// Posed on the CPU once a pose: the position with the w the blend gives, the normal and tangent
// frame already skinned; the bone attributes and matrices go unread.
in vec4 vertexPosition;
#else
in vec3 vertexPosition;
#endif
in vec2 vertexTexCoord;
in vec3 vertexNormal;

in vec3 vertexTangent;
in vec3 vertexBitangent;

in vec4 vertexBoneWeights;
in ivec4 vertexBoneIndices;

const int MAX_BONES = 60;
uniform mat4 boneMatrices[MAX_BONES];

// Blend of the vertex's bone matrices; the weights are normalised, and a vertex that no bone
// influences stays in its bind pose.
mat4 SkinMatrix()
{
    float total = vertexBoneWeights.x + vertexBoneWeights.y + vertexBoneWeights.z + vertexBoneWeights.w;
    if (total < 1.0e-4)
        return mat4(1.0);
    ivec4 index = clamp(vertexBoneIndices, ivec4(0), ivec4(MAX_BONES - 1));
    mat4 skin = boneMatrices[index.x] * vertexBoneWeights.x
              + boneMatrices[index.y] * vertexBoneWeights.y
              + boneMatrices[index.z] * vertexBoneWeights.z
              + boneMatrices[index.w] * vertexBoneWeights.w;
    return skin / total;
}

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
#ifdef PRESKINNED
    mat4 skin = mat4(1.0);
    vec4 position = vertexPosition;
#else
    mat4 skin = SkinMatrix();
    vec4 position = skin * vec4(vertexPosition, 1.0);
#endif
    mat3 skin3 = mat3(skin);
    vec3 normal = skin3 * vertexNormal;
    vec3 tangent = skin3 * vertexTangent;
    vec3 bitangent = skin3 * vertexBitangent;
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
