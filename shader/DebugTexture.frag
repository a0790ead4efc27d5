#version 150

// Shows one texture in a screen rectangle. colorChannel 0 to 3 shows that channel as grey,
// 4 shows a depth texture with its values near the far plane spread out, anything else the
// colour as it is. textureType 0 reads the 2D sampler; otherwise the cube sampler is unrolled
// as a longitude/latitude map.
uniform sampler2D texSampler0_2D;
uniform samplerCube texSampler0_Cube;
uniform int colorChannel;
uniform int textureType;

in vec2 texCoord;

out vec4 fragColor;

void main()
{
    vec4 texel;
    if (textureType != 0)
    {
        float longitude = (texCoord.x * 2.0 - 1.0) * 3.14159265;
        float latitude = (texCoord.y - 0.5) * 3.14159265;
        vec3 direction = vec3(cos(latitude) * sin(longitude), sin(latitude), -cos(latitude) * cos(longitude));
        texel = texture(texSampler0_Cube, direction);
    }
    else
    {
        texel = texture(texSampler0_2D, texCoord);
    }
    if (colorChannel >= 0 && colorChannel <= 3)
        fragColor = vec4(vec3(texel[colorChannel]), 1.0);
    else if (colorChannel == 4)
        fragColor = vec4(vec3(pow(texel.r, 32.0)), 1.0);
    else
        fragColor = texel;
}
