#include "shading/LightLimits.h"

#include "engine/Log.h"

#include <algorithm>

namespace tav
{

LightLimits::LightLimits(uint32_t dirCapacity, uint32_t posCapacity, uint32_t spotCapacity)
    : m_dirCapacity(dirCapacity), m_posCapacity(posCapacity), m_spotCapacity(spotCapacity)
{
    m_maxDirLights = std::min<uint32_t>(1, m_dirCapacity);
    m_maxPosLights = std::min<uint32_t>(6, m_posCapacity);
    m_maxSpotLights = std::min<uint32_t>(1, m_spotCapacity);
}

void LightLimits::SetLightLimits(uint32_t maxDirLights, uint32_t maxPosLights, uint32_t maxSpotLights)
{
    // The scratch arrays and the programs' uniform arrays are sized to the capacities; a larger
    // limit would read past them.
    m_maxDirLights = std::min(maxDirLights, m_dirCapacity);
    m_maxPosLights = std::min(maxPosLights, m_posCapacity);
    m_maxSpotLights = std::min(maxSpotLights, m_spotCapacity);
    if (m_maxDirLights != maxDirLights || m_maxPosLights != maxPosLights || m_maxSpotLights != maxSpotLights)
        LogWarning("Light limits (%u, %u, %u) clamped to (%u, %u, %u)", maxDirLights, maxPosLights, maxSpotLights,
                   m_maxDirLights, m_maxPosLights, m_maxSpotLights);
}

} // namespace tav
