#version 150

// Screen-space ambient occlusion from the normal/linear-depth target.
// A hemisphere of samples around each point's normal is projected back onto the target; a
// sample that lies behind the stored surface by more than `falloff` (and less than `area`, in
// linear depth) counts as occluded. The samples reach out 4 x `radius` of the picture height.
uniform mat4 inverseProjMatrix;
uniform mat4 projectionMatrix;
uniform sampler2D texSampler0; // rgb normal, a linear depth
uniform sampler2D texSampler1; // noise
uniform float strength;
uniform float area;
uniform float falloff;
uniform float radius;

in vec2 texCoord;

out vec4 fragColor;

const int SAMPLES = 16;
const vec3 KERNEL[SAMPLES] = vec3[](
    vec3(0.5381, 0.1856, 0.4319), vec3(0.1379, 0.2486, 0.4430),
    vec3(0.3371, 0.5679, 0.0057), vec3(-0.6999, -0.0451, 0.0019),
    vec3(0.0689, -0.1598, 0.8547), vec3(0.0560, 0.0069, 0.1843),
    vec3(-0.0146, 0.1402, 0.0762), vec3(0.0100, -0.1924, 0.0344),
    vec3(-0.3577, -0.5301, 0.4358), vec3(-0.3169, 0.1063, 0.0158),
    vec3(0.0103, -0.5869, 0.0046), vec3(-0.0897, -0.4940, 0.3287),
    vec3(0.7119, -0.0154, 0.0918), vec3(-0.0533, 0.0596, 0.5411),
    vec3(0.0352, -0.0631, 0.5460), vec3(-0.4776, 0.2847, 0.0271));

// The near and far distances of a perspective projection, read back from its matrix.
vec2 NearFar()
{
    float a = projectionMatrix[2][2];
    float b = projectionMatrix[3][2];
    return vec2(b / (a - 1.0), b / (a + 1.0));
}

// View-space point of a texture coordinate whose linear depth is known.
vec3 ViewPosition(vec2 uv, float linearDepth, vec2 nearFar)
{
    float distance = nearFar.x + linearDepth * (nearFar.y - nearFar.x);
    vec4 farPoint = inverseProjMatrix * vec4(uv * 2.0 - 1.0, 1.0, 1.0);
    vec3 ray = farPoint.xyz / farPoint.w;
    return ray * (distance / -ray.z);
}

void main()
{
    vec2 targetSize = vec2(textureSize(texSampler0, 0));
    vec4 normalDepth = texelFetch(texSampler0, ivec2(texCoord * targetSize), 0);
    // The stored depth is one value per texel; on a surface seen at a grazing angle it changes by
    // up to this much from texel to texel, so smaller differences are not occlusion.
    float texelSlope = fwidth(normalDepth.a);
    vec3 normal = normalDepth.xyz;
    // Pixels that no mesh wrote keep the clear colour, whose "normal" is far from unit length.
    if (dot(normal, normal) < 0.5)
    {
        fragColor = vec4(1.0);
        return;
    }
    normal = normalize(normal);
    vec2 nearFar = NearFar();
    float range = nearFar.y - nearFar.x;
    vec3 position = ViewPosition(texCoord, normalDepth.a, nearFar);

    vec2 noiseScale = targetSize / vec2(textureSize(texSampler1, 0));
    vec3 randomAxis = normalize(texture(texSampler1, texCoord * noiseScale).xyz * 2.0 - 1.0 + vec3(1e-4));

    // View-space length of 4 x `radius` picture heights at this depth.
    float viewRadius = radius * 8.0 * -position.z / projectionMatrix[1][1];

    // Each pixel takes every other kernel direction, neighbouring pixels the other half; the
    // blur that follows averages the two halves into the whole kernel.
    int kernelHalf = (int(gl_FragCoord.x) + int(gl_FragCoord.y)) & 1;
    float occlusion = 0.0;
    for (int k = 0; k < SAMPLES / 2; ++k)
    {
        int i = 2 * k + kernelHalf;
        vec3 direction = reflect(KERNEL[i], randomAxis);
        float side = dot(direction, normal);
        if (side < 0.0)
            direction = -direction;
        // Keep every sample clearly above the surface so a flat plane never occludes itself.
        direction = normalize(direction + normal * 0.3) * length(KERNEL[i]);
        vec3 samplePoint = position + direction * viewRadius;

        // The projection is a perspective one: x and y depend on their own coordinate and on z
        // only, w is -z.
        vec2 clipXy = vec2(projectionMatrix[0][0] * samplePoint.x, projectionMatrix[1][1] * samplePoint.y) +
                      projectionMatrix[2].xy * samplePoint.z;
        vec2 sampleUv = clipXy / -samplePoint.z * 0.5 + 0.5;
        // Unfiltered: a blend of a surface texel and a background texel would look like an occluder.
        if (any(lessThan(sampleUv, vec2(0.0))) || any(greaterThanEqual(sampleUv, vec2(1.0))))
            continue;
        vec4 stored = texelFetch(texSampler0, ivec2(sampleUv * targetSize), 0);
        if (dot(stored.xyz, stored.xyz) < 0.5)
            continue;
        float sampleDepth = (-samplePoint.z - nearFar.x) / range;
        float difference = sampleDepth - stored.a - texelSlope;
        occlusion += step(falloff, difference) * (1.0 - smoothstep(falloff, area, difference));
    }
    float ao = clamp(1.0 - strength * occlusion / float(SAMPLES / 2), 0.0, 1.0);
    fragColor = vec4(ao, ao, ao, 1.0);
}
