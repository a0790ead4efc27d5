#version 150

// Skinned variant of NormalLinearDepth.vert: up to four bone influences per vertex.
uniform mat4 pvmtMatrix;
uniform mat4 vmtMatrix;
uniform mat4 vmtInvTranspMatrix;

#ifdef PRESKINNED
// Posed on the CPU once a pose: the position with the w the blend gives, the normal and tangent
// frame already skinned; the bone attributes and matrices go unread.
in vec4 vertexPosition;
#else
in vec3 vertexPosition;
#endif
in vec3 vertexNormal;

out vec3 viewNormal;
out float viewDistance;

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
