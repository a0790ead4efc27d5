#version 150

// Skinned variant of NormalLinearDepth.vert: up to four bone influences per vertex.
uniform mat4 pvmtMatrix;
uniform mat4 vmtMatrix;
uniform mat4 vmtInvTranspMatrix;
uniform mat4 boneMatrices[60];

#ifdef PRESKINNED
// Posed on the CPU once a pose: the position with the w the blend gives, the normal and tangent
// frame already skinned; the bone attributes and matrices go unread.
in vec4 vertexPosition;
#else
in vec3 vertexPosition;
#endif
in vec3 vertexNormal;
in vec4 vertexBoneWeights;
in ivec4 vertexBoneIndices;

out vec3 viewNormal;
out float viewDistance;

// Blend of the vertex's bone matrices; the weights are normalised, and a vertex that no bone
// influences stays in its bind pose.
mat4 SkinMatrix()
{
    float total = vertexBoneWeights.x + vertexBoneWeights.y + vertexBoneWeights.z + vertexBoneWeights.w;
    if (total < 1.0e-4)
        return mat4(1.0);
    ivec4 index = clamp(vertexBoneIndices, ivec4(0), ivec4(59));
    mat4 skin = boneMatrices[index.x] * vertexBoneWeights.x
              + boneMatrices[index.y] * vertexBoneWeights.y
              + boneMatrices[index.z] * vertexBoneWeights.z
              + boneMatrices[index.w] * vertexBoneWeights.w;
    return skin / total;
}

void main()
{
#ifdef PRESKINNED
    mat4 skin = mat4(1.0);
    vec4 position = vertexPosition;
#else
    mat4 skin = SkinMatrix();
    vec4 position = skin * vec4(vertexPosition, 1.0);
#endif
    vec4 normal = skin * vec4(vertexNormal, 0.0);
    vec4 viewPosition = vmtMatrix * position;
    viewNormal = (vmtInvTranspMatrix * normal).xyz;
    viewDistance = -viewPosition.z;
    gl_Position = pvmtMatrix * position;
}
