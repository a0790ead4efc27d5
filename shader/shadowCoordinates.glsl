// A lit mesh's point in each shadow slot's map: the slots' texture matrices (model to map
// coordinates) and what the vertex stage hands on to the shadow lookup.

uniform mat4 dirLightTextureModelMatrix;
uniform mat4 spotLightTextureModelMatrix0;
uniform mat4 spotLightTextureModelMatrix1;

out vec4 vsDirShadowCoord;
out vec4 vsSpotShadowCoord0;
out vec4 vsSpotShadowCoord1;

void WriteShadowCoordinates(vec4 position)
{
    vsDirShadowCoord = dirLightTextureModelMatrix * position;
    vsSpotShadowCoord0 = spotLightTextureModelMatrix0 * position;
    vsSpotShadowCoord1 = spotLightTextureModelMatrix1 * position;
}
