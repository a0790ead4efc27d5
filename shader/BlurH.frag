#version 150

// Depth-aware horizontal blur of the SSAO term. The blur is the shared source depthAwareBlur.glsl,
// which the catalogue joins in first.

void main()
{
    fragColor = DepthAwareBlur(ivec2(1, 0));
}
