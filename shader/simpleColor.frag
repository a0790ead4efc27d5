#version 150

out vec4 fragColor;

#ifdef DEPTH_COPY
// Each pixel's depth as the layer keeps it.
uniform sampler2D keptDepth;

void main()
{
    fragColor = vec4(0.0);
    gl_FragDepth = texelFetch(keptDepth, ivec2(gl_FragCoord.xy), 0).r;
}
#else
uniform vec4 color;

void main()
{
    fragColor = color;
}
#endif
