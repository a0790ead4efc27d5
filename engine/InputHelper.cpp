/*
 * Keeps three parallel vectors, one slot per watched key, and compares the last two samples.
 */
#include "engine/InputHelper.h"

#include "engine/Window.h"

namespace tav
{

void InputHelper::AddKey(int key)
{
    m_keys.push_back(key);
    m_current.push_back(false);
    m_previous.push_back(false);
}

bool InputHelper::IsKeyPressed(int key) const
{
    for (size_t i = 0; i < m_keys.size(); ++i)
    {
        if (m_keys[i] == key)
            return m_current[i] && !m_previous[i];
    }
    return false;
}

void InputHelper::Update(const GameTime&)
{
    for (size_t i = 0; i < m_keys.size(); ++i)
    {
        // Shift first: sampling before this copy would make both states equal, and no press would
        // ever show.
        m_previous[i] = m_current[i];
        m_current[i] = Window::GetKey(m_keys[i]) == GLFW_PRESS;
    }
}

} // namespace tav
