// Smoke puffs' fragment stage: the sprite's texture tinted by the puff's light.

uniform sampler2D texSampler0;

in vec4 spriteColor;
in vec2 texCoord;

out vec4 fragColor;

void main()
{
    fragColor = texture(texSampler0, texCoord) * spriteColor;
}
