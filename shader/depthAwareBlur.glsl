// Depth-aware blur of the SSAO term along one axis: taps across a depth or normal edge are left
// out, so occlusion does not bleed from one surface onto another.
uniform sampler2D texSampler0; // source
uniform sampler2D texSampler1; // rgb normal, a linear depth
uniform vec2 pixelSize;

in vec2 texCoord;

out vec4 fragColor;

const float WEIGHTS[5] = float[](0.2270270, 0.1945946, 0.1216216, 0.0540541, 0.0162162);

// The blurred term at this pixel, from taps tapStep apart on either side.
vec4 DepthAwareBlur(ivec2 tapStep)
{
    // Every tap lies on a texel centre of targets the size of this one, so reading the texels
    // themselves gives what filtered reads would, without the filtering work.
    ivec2 size = textureSize(texSampler0, 0);
    ivec2 texel = ivec2(texCoord / pixelSize);
    vec4 centre = texelFetch(texSampler1, texel, 0);
    bool centreIsBackground = dot(centre.xyz, centre.xyz) < 0.5;
    vec3 sum = texelFetch(texSampler0, texel, 0).rgb * WEIGHTS[0];
    float total = WEIGHTS[0];
    for (int i = 1; i < 5; ++i)
    {
        for (int s = -1; s <= 1; s += 2)
        {
            // Beyond the border the nearest edge texel stands in, as with clamped filtered reads.
            ivec2 at = clamp(texel + tapStep * (i * s), ivec2(0), size - 1);
            vec4 other = texelFetch(texSampler1, at, 0);
            float sameSurface = step(abs(other.a - centre.a), 0.02) * step(0.8, dot(other.xyz, centre.xyz));
            // Background pixels (no normal) blur among themselves.
            if (centreIsBackground && dot(other.xyz, other.xyz) < 0.5)
                sameSurface = 1.0;
            float w = WEIGHTS[i] * sameSurface;
            sum += texelFetch(texSampler0, at, 0).rgb * w;
            total += w;
        }
    }
    return vec4(sum / total, 1.0);
}
