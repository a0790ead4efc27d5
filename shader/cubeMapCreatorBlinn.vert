#version 150 core

// Lit cube-map capture: world-space positions for the layered geometry stage, and the view-space
// frame of the camera the lights were uploaded for.

in vec3 vertexPosition;
in vec2 vertexTexCoord;
in vec3 vertexNormal;

uniform mat4 pvmtMatrix;
uniform mat4 vmtMatrix;
uniform mat3 normalMatrix;
uniform mat4 mtMatrix;
uniform vec4 lightPos;

out vec3 vsWorldPosition;
out vec3 vsViewPosition;
out vec3 vsViewNormal;
out vec3 vsViewEye;
out vec2 vsTexCoord;
out float vsMainClipW;

void main()
{
    vec4 position = vec4(vertexPosition, 1.0);
    vsWorldPosition = (mtMatrix * position).xyz;
    vsViewPosition = (vmtMatrix * position).xyz;
    vsViewNormal = normalMatrix * vertexNormal;
    // The highlights are seen from the cube centre: bring it into the lights' view space
    // (view = vmtMatrix × inverse(mtMatrix)).
    vsViewEye = (vmtMatrix * (inverse(mtMatrix) * lightPos)).xyz;
    vsTexCoord = vertexTexCoord;
    WriteShadowCoordinates(position);
    // The capture projects with the face matrices; the main view's w only guards against a
    // projection that was never set (all zero), which would light nothing sensible.
    vsMainClipW = (pvmtMatrix * position).w;
    gl_Position = vec4(vsWorldPosition, 1.0);
}
