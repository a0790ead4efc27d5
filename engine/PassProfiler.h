#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace tav
{

/// Per-pass GPU timing for the frame benchmark. While enabled, each outermost PassProfiler::Scope
/// waits for the GPU (glFinish) on entry and on exit and records its wall time under its name;
/// scopes opened inside another one are part of it. Each sample also holds the main thread's CPU
/// time over the scope (the draw calls' work on this thread: vertex and geometry stages, triangle
/// setup and binning on the software renderer). Disabled (the program's state), a scope costs
/// one test of a flag.
class PassProfiler
{
public:
    using Clock = std::chrono::steady_clock;

    struct Sample
    {
        const char* name; ///< a string literal of the pass
        double milliseconds;
        double cpuMilliseconds; ///< the calling thread's CPU time over the scope
    };

    /// Times the enclosing block as one pass.
    class Scope
    {
    public:
        explicit Scope(const char* name)
        {
            if (s_enabled)
                Begin(name);
        }
        ~Scope()
        {
            if (m_open)
                End();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        void Begin(const char* name);
        void End();

        const char* m_name = nullptr;
        Clock::time_point m_start;
        double m_cpuStart = 0.0;
        bool m_open = false;
    };

    /// The calling thread's CPU time so far.
    static double ThreadCpuMilliseconds();

    static void SetEnabled(bool enabled);
    static bool IsEnabled() { return s_enabled; }

    /// The samples recorded since the last call, in the order the passes ended.
    static std::vector<Sample> TakeSamples();

private:
    static bool s_enabled;
};

} // namespace tav
