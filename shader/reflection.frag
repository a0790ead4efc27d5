#version 150 core

// Cube-map reflection: the material colour mixed with what the surface mirrors.

in vec3 vsWorldPosition;
in vec3 vsWorldNormal;

out vec4 fragColor;

uniform vec3 cameraPosWS;
uniform samplerCube cubeTexSampler;
uniform float matReflectFactor;
uniform vec4 matColor;

void main()
{
    vec3 incident = normalize(vsWorldPosition - cameraPosWS);
    vec3 reflected = reflect(incident, normalize(vsWorldNormal));
    vec3 mirrored = texture(cubeTexSampler, reflected).rgb;
    fragColor = vec4(mix(matColor.rgb, mirrored, clamp(matReflectFactor, 0.0, 1.0)), matColor.a);
}
