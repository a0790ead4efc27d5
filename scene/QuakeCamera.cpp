/*
 * Steers a camera from the mouse and keyboard. Each update adds the cursor's offset from the
 * centre to the accumulated yaw and pitch, rebuilds the rotation from them, moves along the
 * freshly turned axes and recentres the cursor, so the next offset counts from zero. Initialize
 * centres the cursor beforehand, so that its old position does not turn the camera on the first
 * update.
 */
#include "scene/QuakeCamera.h"

#include "engine/GlobalRegistry.h"
#include "engine/Window.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tav
{

void QuakeCamera::Initialize(DerEngine*)
{
    const GlobalRegistry& registry = GlobalRegistry::GetInstance();
    Window::SetMousePos(registry.m_width / 2, registry.m_height / 2);
}

void QuakeCamera::Update(const GameTime& gameTime)
{
    const GlobalRegistry& registry = GlobalRegistry::GetInstance();
    int mx = 0;
    int my = 0;
    Window::GetMousePos(&mx, &my);
    int cx = registry.m_width / 2;
    int cy = registry.m_height / 2;

    // Mouse right turns right (negative yaw), mouse up looks up.
    m_yaw += static_cast<float>(cx - mx) * MOUSE_DEGREES_PER_PIXEL;
    // Window y grows downwards, so a cursor 20 pixels above the centre adds 0.9 degrees of pitch.
    m_pitch += static_cast<float>(cy - my) * MOUSE_DEGREES_PER_PIXEL;

    // Pitch acts first and yaw then turns the result about the world Y axis, so looking around
    // adds no roll.
    glm::mat4 r = glm::rotate(glm::mat4(1.0f), glm::radians(m_yaw), glm::vec3(0.0f, 1.0f, 0.0f)) *
                  glm::rotate(glm::mat4(1.0f), glm::radians(m_pitch), glm::vec3(1.0f, 0.0f, 0.0f));
    m_rotation = r;
    ++m_version;

    float step = static_cast<float>(gameTime.delta) * MOVE_UNITS_PER_SECOND;
    // A w of 1 does no harm here, since r is a pure rotation without translation.
    glm::vec3 forward(r * glm::vec4(0.0f, 0.0f, -1.0f, 1.0f));
    glm::vec3 right(r * glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    if (Window::GetKey('W') != GLFW_RELEASE)
    {
        m_position += forward * step;
        ++m_version;
    }
    if (Window::GetKey('S') != GLFW_RELEASE)
    {
        m_position -= forward * step;
        ++m_version;
    }
    if (Window::GetKey('D') != GLFW_RELEASE)
    {
        m_position += right * step;
        ++m_version;
    }
    if (Window::GetKey('A') != GLFW_RELEASE)
    {
        m_position -= right * step;
        ++m_version;
    }

    Window::SetMousePos(cx, cy);
}

} // namespace tav
