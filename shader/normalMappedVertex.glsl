// The vertex stage of the normal-mapped surface lit in world space: a static mesh's, or with
// SKINNED defined (after the bone inputs and their blend) a skinned mesh's.

#if defined(SKINNED) && defined(PRESKINNED)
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

uniform mat4 pvmtMatrix;
uniform mat4 mtMatrix;
uniform mat3 mtNormalMatrix;

out vec3 vsPosition;
out vec3 vsNormal;
out vec3 vsTangent;
out vec3 vsBitangent;
out vec2 vsTexCoord;

void main()
{
#if defined(SKINNED)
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
#else
    vec4 position = vec4(vertexPosition, 1.0);
    vec3 normal = vertexNormal;
    vec3 tangent = vertexTangent;
    vec3 bitangent = vertexBitangent;
#endif
    vsPosition = (mtMatrix * position).xyz;
    vsNormal = mtNormalMatrix * normal;
    // Tangents follow the surface, so they transform with the model matrix itself.
    vsTangent = mat3(mtMatrix) * tangent;
    vsBitangent = mat3(mtMatrix) * bitangent;
    vsTexCoord = vertexTexCoord;
    WriteShadowCoordinates(position);
    gl_Position = pvmtMatrix * position;
}
