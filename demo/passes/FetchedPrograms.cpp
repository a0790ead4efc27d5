#include "demo/passes/FetchedPrograms.h"

#include <algorithm>

namespace tav
{

namespace
{
FetchedPrograms* g_innermost = nullptr;
} // namespace

FetchedPrograms::FetchedPrograms() : m_outer(g_innermost)
{
    g_innermost = this;
}

FetchedPrograms::~FetchedPrograms()
{
    g_innermost = m_outer;
}

void FetchedPrograms::Note(const std::shared_ptr<Shader>& program)
{
    if (!g_innermost || !program)
        return;
    std::vector<std::shared_ptr<Shader>>& programs = g_innermost->m_programs;
    if (std::find(programs.begin(), programs.end(), program) == programs.end())
        programs.push_back(program);
}

} // namespace tav
