// A static mesh's vertex stage for the normal-mapped surface lit in world space.

in vec3 vertexPosition;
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
    WriteShadowCoordinates(position);
    gl_Position = pvmtMatrix * position;
}
