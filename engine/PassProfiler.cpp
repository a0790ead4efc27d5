/*
 * Counts open scopes in one shared depth, so that only the outermost begins a measurement and adds
 * a sample when it ends.
 */
#include "engine/PassProfiler.h"

#include <GL/glew.h>

#include <ctime>

namespace tav
{

namespace
{
std::vector<PassProfiler::Sample>& Samples()
{
    static std::vector<PassProfiler::Sample> samples;
    return samples;
}

int& Depth()
{
    static int depth = 0;
    return depth;
}
} // namespace

bool PassProfiler::s_enabled = false;

double PassProfiler::ThreadCpuMilliseconds()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) * 1000.0 + static_cast<double>(time.tv_nsec) / 1.0e6;
}

void PassProfiler::SetEnabled(bool enabled)
{
    s_enabled = enabled;
    Samples().clear();
}

std::vector<PassProfiler::Sample> PassProfiler::TakeSamples()
{
    std::vector<Sample> samples;
    samples.swap(Samples());
    return samples;
}

void PassProfiler::Scope::Begin(const char* name)
{
    m_open = true;
    // A nested scope still raises the depth, but keeps its null name, which tells End that it has
    // nothing to record.
    if (Depth()++ > 0)
        return;
    // What earlier passes queued belongs to them, not to this one.
    glFinish();
    m_name = name;
    m_start = Clock::now();
    m_cpuStart = ThreadCpuMilliseconds();
}

void PassProfiler::Scope::End()
{
    if (--Depth() > 0 || !m_name)
        return;
    // Waits for this pass's own commands, so the wall time covers the GPU work and not just its
    // queuing.
    glFinish();
    Samples().push_back({m_name, std::chrono::duration<double, std::milli>(Clock::now() - m_start).count(),
                         ThreadCpuMilliseconds() - m_cpuStart});
}

} // namespace tav
