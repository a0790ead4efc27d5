/*
 * Reduces a light list and a program's limits to a key of light counts and shadow flags, then
 * turns that key into the #define text with which Find requests a variant. Prepare runs For and
 * Find once per light list, so the requests are made ahead of the draws. ApplyTo goes the other
 * way and writes the key's counts into the limits.
 */
#include "shading/LightVariant.h"

#include "scene/LightData.h"
#include "shading/MeshShader.h"

#include <algorithm>
#include <cstdio>

namespace tav
{

namespace
{
uint32_t Count(uint32_t stored, uint32_t limit)
{
    // The smallest value wins: 5 stored lights under a limit of 3 give 3, as long as MAX_LIGHTS is
    // not lower still.
    return std::min({stored, limit, LightData::MAX_LIGHTS});
}
} // namespace

LightVariant LightVariant::For(const LightData& lights, const LightLimits& limits)
{
    LightVariant variant;
    variant.dirLights = Count(lights.m_numDirLights, limits.m_maxDirLights);
    variant.posLights = Count(lights.m_numPosLights, limits.m_maxPosLights);
    variant.spotLights = Count(lights.m_numSpotLights, limits.m_maxSpotLights);
    const ShadowSlot* spot0 = lights.GetSpotlightShadowFor(0);
    const ShadowSlot* spot1 = lights.GetSpotlightShadowFor(1);
    variant.dirShadow = variant.dirLights >= 1 && lights.m_dirLightShadow.m_enabled == 1;
    variant.dirShadowLitBeyond = variant.dirShadow && lights.m_dirLightShadow.m_litBeyond;
    variant.spotShadow0 = variant.spotLights >= 1 && spot0 != nullptr && spot0->m_enabled == 1;
    // Entry 1 needs two counted spotlights, so a limit of 1 drops its shadow even when the slot
    // exists and is enabled. The null test has to come before the flag is read.
    variant.spotShadow1 = variant.spotLights >= 2 && spot1 != nullptr && spot1->m_enabled == 1;
    return variant;
}

std::string LightVariant::Defines() const
{
    // The six lines take at most 194 characters even with ten-digit counts, so they fit with their
    // terminating zero; longer or additional lines need this sum redone.
    char text[256];
    std::snprintf(text, sizeof(text),
                  "#define NUM_DIR_LIGHTS %u\n#define NUM_POS_LIGHTS %u\n#define NUM_SPOT_LIGHTS %u\n"
                  "#define DIR_SHADOW_ENABLED %d\n#define SPOT_SHADOW0_ENABLED %d\n#define SPOT_SHADOW1_ENABLED %d\n",
                  dirLights, posLights, spotLights, dirShadow ? 1 : 0, spotShadow0 ? 1 : 0, spotShadow1 ? 1 : 0);
    std::string defines = text;
    if (dirShadowLitBeyond)
        defines += "#define DIR_SHADOW_LIT_BEYOND 1\n";
    if (preSkinned)
        defines += MeshShader::PRESKINNED_DEFINE;
    return defines;
}

void LightVariant::Prepare(Shader& program, const LightLimits& limits, const std::vector<LightData>& lightLists,
                           bool preSkinned)
{
    for (const LightData& lights : lightLists)
    {
        LightVariant key = For(lights, limits);
        // For leaves preSkinned false, so it must be set before Find builds the define text.
        key.preSkinned = preSkinned;
        key.Find(program);
    }
}

void LightVariant::ApplyTo(LightLimits& limits) const
{
    limits.m_maxDirLights = dirLights;
    limits.m_maxPosLights = posLights;
    limits.m_maxSpotLights = spotLights;
}

} // namespace tav
