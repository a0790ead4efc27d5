// Dust motes' fragment stage: the sprite's texture within its square, tinted by the mote's light.

uniform sampler2D texSampler0;

in vec4 spriteColor;
in vec2 texCoord;

out vec4 fragColor;

void main()
{
    // The sprite's triangle reaches beyond its square (texture coordinates 0 to 1).
    if (texCoord.x > 1.0 || texCoord.y > 1.0)
        discard;
    fragColor = texture(texSampler0, texCoord) * spriteColor;
}
