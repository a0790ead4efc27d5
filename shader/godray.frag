#version 150

// Light scattering: each pixel marches from its own position towards the light's projected
// position, summing the (decaying) mask brightness it crosses. Drawn additively.
uniform mat4 viewMat;          // projection x view
uniform sampler2D texSampler0; // mask: sky bright, occluders dark
uniform vec3 effectOrigin;     // light, world space

in vec2 texCoord;

out vec4 fragColor;

const int SAMPLES = 64;
const float DENSITY = 0.9;
const float DECAY = 0.96;
const float WEIGHT = 0.05;
const float EXPOSURE = 0.6;

void main()
{
    vec4 clip = viewMat * vec4(effectOrigin, 1.0);
    // A light behind the camera casts no visible rays.
    if (clip.w <= 0.0)
    {
        fragColor = vec4(0.0);
        return;
    }
    vec2 lightUv = clip.xy / clip.w * 0.5 + 0.5;
    vec2 delta = (texCoord - lightUv) * (DENSITY / float(SAMPLES));
    vec2 uv = texCoord;
    float illumination = 1.0;
    vec3 sum = vec3(0.0);
    for (int i = 0; i < SAMPLES; ++i)
    {
        uv -= delta;
        sum += texture(texSampler0, uv).rgb * illumination * WEIGHT;
        illumination *= DECAY;
    }
    fragColor = vec4(sum * EXPOSURE, 1.0);
}
