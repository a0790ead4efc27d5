/*
 * Gathers, program by program, the light lists that draws are reported with. Add reduces a list to
 * its LightVariant and keeps the full list when that kind is new for the program; ListsFor hands
 * the kept lists back.
 */
#include "demo/passes/LitDraws.h"

#include "shading/LightLimits.h"
#include "shading/LightVariant.h"

namespace tav
{

namespace
{
/// Limits that keep every light: two lists that give every lit program the same variant are of
/// one kind here.
const LightLimits& Unlimited()
{
    static const LightLimits unlimited = []
    {
        LightLimits limits(LightData::MAX_LIGHTS, LightData::MAX_LIGHTS, LightData::MAX_LIGHTS);
        limits.SetLightLimits(LightData::MAX_LIGHTS, LightData::MAX_LIGHTS, LightData::MAX_LIGHTS);
        return limits;
    }();
    return unlimited;
}
} // namespace

void LitDraws::Add(const Shader* program, const LightData& lights)
{
    if (!program)
        return;
    const LightVariant v = LightVariant::For(lights, Unlimited());
    if (!m_seen
             .emplace(program, v.dirLights, v.posLights, v.spotLights, v.dirShadow, v.spotShadow0, v.spotShadow1)
             .second)
        return;
    std::vector<LightData>& lists = m_lists[program];
    // The map orders programs by address, so a program's first list also enters it in m_programs,
    // which keeps the order of arrival.
    if (lists.empty())
        m_programs.push_back(program);
    lists.push_back(lights);
}

const std::vector<LightData>& LitDraws::ListsFor(const Shader* program) const
{
    // Static, because the caller gets a reference that outlives this call.
    static const std::vector<LightData> none;
    const auto found = m_lists.find(program);
    return found == m_lists.end() ? none : found->second;
}

} // namespace tav
