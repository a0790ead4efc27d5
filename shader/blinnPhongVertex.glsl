// A static mesh's vertex stage for the Blinn-Phong surface lit in view space.

in vec3 vertexPosition;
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
    vec4 position = vec4(vertexPosition, 1.0);
    vec3 normal = vertexNormal;
    vsPosition = (vmtMatrix * position).xyz;
    vsNormal = normalMatrix * normal;
    vsTexCoord = vertexTexCoord;
    WriteShadowCoordinates(position);
    gl_Position = pvmtMatrix * position;
}
