#version 150 core

// Cube-map capture, static meshes: world-space positions for the layered geometry stage. The
// VERTEX_LAYER form projects into the face itself, one instance per face the mesh reaches, and
// goes without the geometry stage..

#ifdef VERTEX_LAYER
#extension GL_ARB_shader_viewport_layer_array : require
#endif

in vec3 vertexPosition;
in vec2 vertexTexCoord;
in vec3 vertexNormal;

uniform mat4 mtMatrix;

#ifdef VERTEX_LAYER
uniform mat4 cmMat[6];
// The face each instance draws into.
uniform int instanceLayers[6];

out vec3 gsWorldPosition;
out vec2 gsTexCoord;

void main()
{
    vec4 position = vec4(vertexPosition, 1.0);
    gsWorldPosition = (mtMatrix * position).xyz;
    gsTexCoord = vertexTexCoord;
    int face = instanceLayers[gl_InstanceID];
    gl_Layer = face;
    gl_Position = cmMat[face] * vec4(gsWorldPosition, 1.0);
}
#else
out vec3 vsWorldPosition;
out vec2 vsTexCoord;

void main()
{
    vec4 position = vec4(vertexPosition, 1.0);
    vsWorldPosition = (mtMatrix * position).xyz;
    vsTexCoord = vertexTexCoord;
    gl_Position = vec4(vsWorldPosition, 1.0);
}
#endif
