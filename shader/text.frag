#version 150

// The font atlas is white with the glyph coverage in alpha.
uniform sampler2D texSampler;
uniform vec4 fontColor;

in vec2 texCoord;

out vec4 fragColor;

void main()
{
    fragColor = vec4(fontColor.rgb, fontColor.a * texture(texSampler, texCoord).a);
}
