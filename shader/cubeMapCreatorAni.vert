#version 150 core

// Cube-map capture, skinned meshes: world-space positions for the layered geometry stage. The
// VERTEX_LAYER form projects into the face itself, one instance per face the mesh reaches, and
// goes without the geometry stage.

#ifdef VERTEX_LAYER
#extension GL_ARB_shader_viewport_layer_array : require
#endif

#ifdef PRESKINNED
// Posed on the CPU once a pose: the position with the w the blend gives, the normal and tangent
// frame already skinned; the bone attributes and matrices go unread.
in vec4 vertexPosition;
#else
in vec3 vertexPosition;
#endif
in vec2 vertexTexCoord;
in vec3 vertexNormal;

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

uniform mat4 mtMatrix;

#ifdef VERTEX_LAYER
uniform mat4 cmMat[6];
// The face each instance draws into.
uniform int instanceLayers[6];

out vec3 gsWorldPosition;
out vec2 gsTexCoord;
#else
out vec3 vsWorldPosition;
out vec2 vsTexCoord;
#endif

void main()
{
#ifdef PRESKINNED
    vec4 position = vertexPosition;
#else
    vec4 position = SkinMatrix() * vec4(vertexPosition, 1.0);
#endif
#ifdef VERTEX_LAYER
    gsWorldPosition = (mtMatrix * position).xyz;
    gsTexCoord = vertexTexCoord;
    int face = instanceLayers[gl_InstanceID];
    gl_Layer = face;
    gl_Position = cmMat[face] * vec4(gsWorldPosition, 1.0);
#else
    vsWorldPosition = (mtMatrix * position).xyz;
    vsTexCoord = vertexTexCoord;
    gl_Position = vec4(vsWorldPosition, 1.0);
#endif
}
