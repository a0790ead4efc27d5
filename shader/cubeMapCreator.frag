#version 150 core

// Cube-map capture: the diffuse texture tinted by the colour, radial depth. The FACE_COPY form
// copies faces kept in layers of their own back into the cube target.

#ifdef FACE_COPY
// Each pixel of a kept face as it is: the colour bytes (read without sRGB decoding, written
// without encoding) and the depth value. The colour is looked up at the texel's centre rather
// than fetched: the decoding is switched off for sampled lookups only.
uniform sampler2DArray keptColor;
uniform sampler2DArray keptDepth;

flat in int gsFace;

out vec4 fragColor;

void main()
{
    vec2 size = vec2(textureSize(keptColor, 0).xy);
    fragColor = texture(keptColor, vec3(gl_FragCoord.xy / size, float(gsFace)));
    gl_FragDepth = texelFetch(keptDepth, ivec3(ivec2(gl_FragCoord.xy), gsFace), 0).r;
}
#else
in vec3 gsWorldPosition;
in vec2 gsTexCoord;

out vec4 fragColor;

uniform sampler2D texSampler0;
uniform vec4 color;
uniform vec4 lightPos;
uniform vec2 nearFar;

// Depth is the distance from the cube centre, so it is the same along a direction whichever
// face sees it.
float RadialDepth(vec3 worldPosition)
{
    return clamp((length(worldPosition - lightPos.xyz) - nearFar.x) / (nearFar.y - nearFar.x), 0.0, 1.0);
}

void main()
{
    fragColor = texture(texSampler0, gsTexCoord) * color;
    gl_FragDepth = RadialDepth(gsWorldPosition);
}
#endif
