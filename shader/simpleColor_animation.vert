#version 150

uniform mat4 pvmtMatrix;

#ifdef PRESKINNED
// Posed on the CPU once a pose: the position with the w the blend gives, the normal and tangent
// frame already skinned; the bone attributes and matrices go unread.
in vec4 vertexPosition;
#else
in vec3 vertexPosition;
#endif

void main()
{
#ifdef PRESKINNED
    gl_Position = pvmtMatrix * vertexPosition;
#else
    mat4 skin = SkinMatrix();
    gl_Position = pvmtMatrix * (skin * vec4(vertexPosition, 1.0));
#endif
}
