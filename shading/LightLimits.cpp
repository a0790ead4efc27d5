#include "shading/LightLimits.h"

#include "assets/ProgramInterface.h"
#include "engine/Log.h"
#include "shading/LightUniforms.h"

#include <algorithm>
#include <string>

namespace tav
{

namespace
{
constexpr uint32_t DEFAULT_DIR_LIGHTS = 1;
constexpr uint32_t DEFAULT_POS_LIGHTS = 6;
constexpr uint32_t DEFAULT_SPOT_LIGHTS = 1;

/// Which kind a light uniform belongs to (0 directional, 1 positional, 2 spot), or -1 for a
/// count or a name that is no light array. The arrays are the entries of LIGHT_NAMES after each
/// kind's count ("numDirLights" at 0, "numPosLights" at 4, "numSpotLights" at 10).
int KindOfLightArray(const std::string& name)
{
    for (int i = 0; i < 19; ++i)
    {
        if (i == 0 || i == 4 || i == 10 || name != LightUniforms::LIGHT_NAMES[i])
            continue;
        return i < 4 ? 0 : (i < 10 ? 1 : 2);
    }
    return -1;
}
} // namespace

LightLimits::LightLimits(uint32_t dirCapacity, uint32_t posCapacity, uint32_t spotCapacity)
    : m_dirCapacity(dirCapacity), m_posCapacity(posCapacity), m_spotCapacity(spotCapacity)
{
    ResetLightLimits();
}

void LightLimits::SetLightLimits(uint32_t maxDirLights, uint32_t maxPosLights, uint32_t maxSpotLights)
{
    // The scratch arrays and the programs' uniform arrays are sized to the capacities; a larger
    // limit would read past them.
    m_maxDirLights = maxDirLights;
    m_maxPosLights = maxPosLights;
    m_maxSpotLights = maxSpotLights;
    ClampToCapacities();
    if (m_maxDirLights != maxDirLights || m_maxPosLights != maxPosLights || m_maxSpotLights != maxSpotLights)
        LogWarning("Light limits (%u, %u, %u) clamped to (%u, %u, %u)", maxDirLights, maxPosLights, maxSpotLights,
                   m_maxDirLights, m_maxPosLights, m_maxSpotLights);
}

void LightLimits::ResetLightLimits()
{
    m_maxDirLights = DEFAULT_DIR_LIGHTS;
    m_maxPosLights = DEFAULT_POS_LIGHTS;
    m_maxSpotLights = DEFAULT_SPOT_LIGHTS;
    ClampToCapacities();
}

void LightLimits::LimitToProgram(GLuint program)
{
    // Smallest active array size of each kind; UINT32_MAX while none was seen.
    uint32_t sizes[3] = {UINT32_MAX, UINT32_MAX, UINT32_MAX};
    for (const ProgramInterface::Variable& uniform : ProgramInterface::Uniforms(program))
    {
        const int kind = KindOfLightArray(ProgramInterface::BaseName(uniform.name));
        if (kind >= 0 && uniform.size > 0)
            sizes[kind] = std::min(sizes[kind], static_cast<uint32_t>(uniform.size));
    }
    uint32_t* capacities[3] = {&m_dirCapacity, &m_posCapacity, &m_spotCapacity};
    for (int kind = 0; kind < 3; ++kind)
        *capacities[kind] = std::min(*capacities[kind], sizes[kind] == UINT32_MAX ? 0u : sizes[kind]);
    ClampToCapacities();
}

void LightLimits::ClampToCapacities()
{
    m_maxDirLights = std::min(m_maxDirLights, m_dirCapacity);
    m_maxPosLights = std::min(m_maxPosLights, m_posCapacity);
    m_maxSpotLights = std::min(m_maxSpotLights, m_spotCapacity);
}

} // namespace tav
