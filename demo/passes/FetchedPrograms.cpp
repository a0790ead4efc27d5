/*
 * Keeps a chain of live records linked through m_outer, with g_innermost at its head; the static
 * note functions write to that head alone and drop what it already holds.
 */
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
    // Right only when records go in the reverse order of their making, as scoped locals do.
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

void FetchedPrograms::NoteLitPass(const LitPass& pass)
{
    if (!g_innermost)
        return;
    std::vector<const LitPass*>& passes = g_innermost->m_litPasses;
    if (std::find(passes.begin(), passes.end(), &pass) == passes.end())
        passes.push_back(&pass);
}

} // namespace tav
