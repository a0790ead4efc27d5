// The vertex stage of the Blinn-Phong surface lit in view space: a static mesh's, or with SKINNED
// defined (after the bone inputs and their blend) a skinned mesh's.

#if defined(SKINNED) && defined(PRESKINNED)
// Posed on the CPU once a pose: the position with the w the blend gives, the normal and tangent
// frame already skinned; the bone attributes and matrices go unread.
in vec4 vertexPosition;
#else
in vec3 vertexPosition;
#endif
in vec2 vertexTexCoord;
in vec3 vertexNormal;

uniform mat4 pvmtMatrix;
uniform mat4 vmtMatrix;
uniform mat3 normalMatrix;

out vec3 vsPosition;
out vec3 vsNormal;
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
    vec3 normal = mat3(skin) * vertexNormal;
#else
    vec4 position = vec4(vertexPosition, 1.0);
    vec3 normal = vertexNormal;
#endif
    vsPosition = (vmtMatrix * position).xyz;
    vsNormal = normalMatrix * normal;
    vsTexCoord = vertexTexCoord;
    WriteShadowCoordinates(position);
    gl_Position = pvmtMatrix * position;
}
