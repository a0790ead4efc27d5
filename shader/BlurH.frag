#version 150

// Depth-aware horizontal blur of the SSAO term: taps across a depth or normal edge are left out,
// so occlusion does not bleed from one surface onto another.
uniform sampler2D texSampler0; // source
uniform sampler2D texSampler1; // rgb normal, a linear depth
uniform vec2 pixelSize;

in vec2 texCoord;

out vec4 fragColor;

const float WEIGHTS[5] = float[](0.2270270, 0.1945946, 0.1216216, 0.0540541, 0.0162162);

void main()
{
    vec2 tapStep = vec2(pixelSize.x, 0.0);
    vec4 centre = texture(texSampler1, texCoord);
    vec3 sum = texture(texSampler0, texCoord).rgb * WEIGHTS[0];
    float total = WEIGHTS[0];
    for (int i = 1; i < 5; ++i)
    {
        for (int s = -1; s <= 1; s += 2)
        {
            vec2 uv = texCoord + tapStep * float(i * s);
            vec4 other = texture(texSampler1, uv);
            float sameSurface = step(abs(other.a - centre.a), 0.02) * step(0.8, dot(other.xyz, centre.xyz));
            // Background pixels (no normal) blur among themselves.
            if (dot(centre.xyz, centre.xyz) < 0.5 && dot(other.xyz, other.xyz) < 0.5)
                sameSurface = 1.0;
            float w = WEIGHTS[i] * sameSurface;
            sum += texture(texSampler0, uv).rgb * w;
            total += w;
        }
    }
    fragColor = vec4(sum / total, 1.0);
}
