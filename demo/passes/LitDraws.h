#pragma once

#include "scene/LightData.h"

#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace tav
{

class Shader;

/// The lit draws a scene's passes report (LitPass) over its timeline: for each program, one light
/// list of each kind its variants tell apart (light counts and shadow slots, before any program's
/// limits decide), in the order they were first reported.
class LitDraws
{
public:
    /// Notes that program draws with these lights (no program: nothing).
    void Add(const Shader* program, const LightData& lights);

    /// The programs reported, in the order first reported.
    const std::vector<const Shader*>& GetPrograms() const { return m_programs; }
    /// The light lists program was reported with, one of each kind (none: an empty list).
    const std::vector<LightData>& ListsFor(const Shader* program) const;
    /// How many (program, kind of list) pairs were reported.
    size_t GetCount() const { return m_seen.size(); }

private:
    using Kind = std::tuple<const Shader*, uint32_t, uint32_t, uint32_t, bool, bool, bool, bool>;
    std::set<Kind> m_seen;
    std::vector<const Shader*> m_programs;
    std::map<const Shader*, std::vector<LightData>> m_lists;
};

} // namespace tav
