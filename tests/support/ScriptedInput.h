#pragma once

#include <functional>

namespace tav
{

/// Drives the frame loop in tests: the clock steps by a fixed amount per frame, keys follow a
/// script indexed by the frame (1 for the loop's first) and the mouse stays at (0, 0). A scene's
/// set-up takes no time here: a scene calls SetUpEnds from its Start, and the engine's read of the
/// clock at the end of the set-up gives the same time as the read before it.
class ScriptedInput
{
public:
    ScriptedInput(double start, double step, std::function<bool(int frame, int key)> keysDown = nullptr);
    ~ScriptedInput();
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    /// The next clock read is the engine's at the end of a scene's set-up (no-op without one).
    static void SetUpEnds();

    /// Whether a key is down in a frame; none is when empty.
    std::function<bool(int frame, int key)> m_keysDown;

private:
    static inline ScriptedInput* s_current = nullptr;
    double m_start;
    double m_step;
    int m_reads = 0;
    bool m_setUpEnds = false;
};

} // namespace tav
