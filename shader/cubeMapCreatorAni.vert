#version 150 core

// Cube-map capture, skinned meshes: world-space positions for the layered geometry stage. The
// VERTEX_LAYER form projects into the face itself, one instance per face the mesh reaches, and
// goes without the geometry stage. The bone inputs and their blend are the skinned meshes' shared
// source, which the catalogue joins in after the extension.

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
