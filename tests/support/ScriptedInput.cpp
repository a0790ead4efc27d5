/*
 * Replaces the window's clock, keys and mouse with a script in which clock reads count the frames.
 */
#include "tests/support/ScriptedInput.h"

#include "engine/Window.h"

namespace tav
{

ScriptedInput::ScriptedInput(double start, double step, std::function<bool(int frame, int key)> keysDown)
    : m_keysDown(std::move(keysDown)), m_start(start), m_step(step)
{
    s_current = this;
    Window::SetTimeSource(
        [this]
        {
            // With start 5 and step 0.5, reads give 5, then 5.5; a read after SetUpEnds repeats
            // 5.5 and leaves the frame number used for keys unchanged.
            if (m_setUpEnds)
                m_setUpEnds = false;
            else
                ++m_reads;
            return m_start + m_step * (m_reads - 1);
        });
    Window::SetKeySource([this](int key) { return m_keysDown && m_keysDown(m_reads - 1, key) ? 1 : 0; });
    Window::SetMouseSource([](int* x, int* y) { *x = 0, *y = 0; });
}

ScriptedInput::~ScriptedInput()
{
    s_current = nullptr;
    Window::SetTimeSource(nullptr);
    Window::SetKeySource(nullptr);
    Window::SetMouseSource(nullptr);
}

void ScriptedInput::SetUpEnds()
{
    if (s_current)
        s_current->m_setUpEnds = true;
}

} // namespace tav
