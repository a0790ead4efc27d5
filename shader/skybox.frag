#version 150

uniform samplerCube cubeTexSampler;

in vec3 direction;

out vec4 fragColor;

void main()
{
    fragColor = texture(cubeTexSampler, direction);
}
