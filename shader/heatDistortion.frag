#version 150

// Heat shimmer: the scene is sampled with an offset taken from a scrolling noise texture,
// scaled by the heat mask (its blue channel holds how squarely the heat sphere faces the
// camera, 0 where there is no sphere).
uniform sampler2D texSampler0;       // scene colour
uniform sampler2D rndTexSampler;     // distortion noise
uniform sampler2D heatMaskTexSampler;
uniform vec4 color;
uniform float time;
uniform float effectScale;
uniform float aspectRatio;

in vec2 texCoord;

out vec4 fragColor;

vec2 HeatOffset(vec2 uv)
{
    float heat = texture(heatMaskTexSampler, uv).b;
    vec2 noiseUv = uv * vec2(aspectRatio, 1.0) * 2.0 + vec2(0.0, -time * 0.05);
    vec2 noise = texture(rndTexSampler, noiseUv).rg * 2.0 - 1.0;
    return noise * heat * effectScale * 0.0015;
}

void main()
{
    fragColor = texture(texSampler0, texCoord + HeatOffset(texCoord)) * color;
}
