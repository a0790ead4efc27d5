// Skinning: up to four bone influences a vertex, blended into one matrix.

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
