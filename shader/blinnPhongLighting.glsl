// Blinn-Phong terms of every light at a point, with the sun's and the spot slots' shadows. A
// program built with FIXED_KERNEL_SPOT_SHADOWS filters the spot slots with the sun's kernel and
// reads no raw depth.

uniform float shininess;

// Blinn-Phong terms of one light arriving from direction toLight (unit) with the given strength.
void AddLight(vec3 toLight, vec3 diffuseColor, vec3 specularColor, float strength, vec3 normal, vec3 toEye,
              inout vec3 diffuse, inout vec3 specular)
{
    float nDotL = dot(normal, toLight);
    if (nDotL <= 0.0 || strength <= 0.0)
        return;
    diffuse += diffuseColor * nDotL * strength;
    vec3 halfway = normalize(toLight + toEye);
    float nDotH = max(dot(normal, halfway), 0.0);
    specular += specularColor * pow(nDotH, max(shininess, 1.0)) * strength;
}

float Attenuation(float distance, float linear, float quadratic)
{
    return 1.0 / (1.0 + linear * distance + quadratic * distance * distance);
}

// 1 inside the cone, 0 outside, with a smooth edge of cosCutoffWidth (cosine units) inside it.
float SpotCone(vec3 fromLight, vec3 spotDirection, float cosCutoff, float cosCutoffWidth)
{
    float cosAngle = dot(fromLight, normalize(spotDirection));
    if (cosCutoffWidth <= 0.0)
        return cosAngle >= cosCutoff ? 1.0 : 0.0;
    return smoothstep(cosCutoff, cosCutoff + cosCutoffWidth, cosAngle);
}

// Sums every light's diffuse and specular contribution at a point (all vectors in one space).
void Lighting(vec3 position, vec3 normal, vec3 toEye, vec4 dirShadowCoord, vec4 spotShadowCoord0,
              vec4 spotShadowCoord1, float bias, out vec3 diffuse, out vec3 specular)
{
    diffuse = vec3(0.0);
    specular = vec3(0.0);
    float facing = 0.0;

    int dirCount = DIR_LIGHT_COUNT;
    for (int i = 0; i < dirCount; ++i)
    {
        vec3 toLight = normalize(-dirLightDirection[i]);
        float shadow = 1.0;
        if (i == 0 && DIR_SHADOW_ON)
        {
            float slope = clamp(1.0 - dot(normal, toLight), 0.0, 1.0);
            shadow = ShadowFactor(dirLightShadowSampler, dirShadowCoord, pixelSize, bias * (1.0 + 4.0 * slope),
                                  DIR_SHADOW_BEYOND_LIT ? SUN_BEYOND_BOX_LIT : SUN_OUTSIDE_MAP);
        }
        AddLight(toLight, dirLightDiffuseColor[i], dirLightSpecularColor[i], shadow, normal, toEye, diffuse, specular);
    }

    int posCount = POS_LIGHT_COUNT;
    for (int i = 0; i < posCount; ++i)
    {
        vec3 offset = posLightPosition[i] - position;
        float distance = length(offset);
        float strength = Attenuation(distance, posLightLinearAttenuation[i], posLightQuadraticAttenuation[i]);
        AddLight(offset / max(distance, 1.0e-6), posLightDiffuseColor[i], posLightSpecularColor[i], strength,
                 normal, toEye, diffuse, specular);
    }

    int spotCount = SPOT_LIGHT_COUNT;
    for (int i = 0; i < spotCount; ++i)
    {
        vec3 offset = spotLightPosition[i] - position;
        float distance = length(offset);
        vec3 toLight = offset / max(distance, 1.0e-6);
        float strength = Attenuation(distance, spotLightLinearAttenuation[i], spotLightQuadraticAttenuation[i])
                       * SpotCone(-toLight, spotLightDirection[i], spotLightCosCutoff[i], spotLightCosCutoffWidth[i]);
        if (strength > 0.0)
        {
#ifdef FIXED_KERNEL_SPOT_SHADOWS
            if (i == 0 && SPOT_SHADOW0_ON)
                strength *= ShadowFactor(spotLightShadow0Sampler, spotShadowCoord0, pixelSize1, bias, SPOT_OUTSIDE_MAP);
            else if (i == 1 && SPOT_SHADOW1_ON)
                strength *= ShadowFactor(spotLightShadow1Sampler, spotShadowCoord1, pixelSize2, bias, SPOT_OUTSIDE_MAP);
#else
            if (i == 0 && SPOT_SHADOW0_ON)
                strength *= SoftShadowFactor(spotLightShadow0Sampler, spotLightShadow0DepthSampler, spotShadowCoord0,
                                             pixelSize1, bias, spotLightShadow0NearFar);
            else if (i == 1 && SPOT_SHADOW1_ON)
                strength *= SoftShadowFactor(spotLightShadow1Sampler, spotLightShadow1DepthSampler, spotShadowCoord1,
                                             pixelSize2, bias, spotLightShadow1NearFar);
#endif
        }
        AddLight(toLight, spotLightDiffuseColor[i], spotLightSpecularColor[i], strength, normal, toEye, diffuse, specular);
    }
}
